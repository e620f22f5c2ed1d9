/*
 * Builds a small window of fixed size with a heading, a line of explanation and a busy bar. It
 * takes no input and follows no progress itself: whoever creates it shows and closes it.
 */
#include "FKConduitSyncWindow.h"

#include "FKBringToFront.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FKConduitSyncWindow::FKConduitSyncWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("syncWindow");
    setWindowTitle(tr("Synchronizing"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);
    auto* heading = new QLabel(windowTitle(), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(tr("The handheld conduit is synchronizing the database.\n"
                                    "Fenmark opens it again when the conduit has finished."),
                                 this));
    auto* progress = new QProgressBar(this);
    // Equal bounds of zero make Qt show a moving busy bar instead of a share done.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    layout->addWidget(progress);
    // The layout keeps the window at its size hint, so a longer translation widens it and the user
    // can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FKConduitSyncWindow::bringToFront() {
    FKBringToFront(*this);
}
