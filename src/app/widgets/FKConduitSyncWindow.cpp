#include "FKConduitSyncWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FKConduitSyncWindow::FKConduitSyncWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("syncWindow");
    setWindowTitle(tr("Synchronizing"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("The handheld conduit is synchronizing the database.\n"
                               "Fenmark opens it again when the conduit has finished."),
                            this);
    layout->addWidget(text);
    auto* progress = new QProgressBar(this);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    layout->addWidget(progress);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FKConduitSyncWindow::bringToFront() {
    show();
    raise();
    activateWindow();
}
