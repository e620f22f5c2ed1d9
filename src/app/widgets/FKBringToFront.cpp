/*
 * Fits a window to its contents, centres it and activates it, sizing first because the position
 * depends on the size.
 */
#include "FKBringToFront.h"

#include <QScreen>
#include <QWidget>

void FKBringToFront(QWidget& window) {
    window.adjustSize();
    QWidget* parent = window.parentWidget();
    QRect area =
        parent && parent->isVisible() ? parent->frameGeometry() : window.screen()->availableGeometry();
    window.move(area.center() - window.rect().center());
    window.show();
    window.raise();
    window.activateWindow();
}
