/*
 * Builds a sheet with a label and a busy bar, and paints it synchronously when it begins.
 */
#include "FKPleaseWaitSheet.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FKPleaseWaitSheet::FKPleaseWaitSheet(QWidget* mainWindow, PVPanelController* delegate)
    : PVSheet(mainWindow, delegate) {
    setObjectName("pleaseWait");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please wait...")));
    auto* progress = new QProgressBar;
    // A range of 0 to 0 makes the bar show activity instead of a percentage.
    progress->setRange(0, 0);
    layout->addWidget(progress);
}

void FKPleaseWaitSheet::beginSheet() {
    show();
    repaint();
}
