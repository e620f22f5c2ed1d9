/*
 * Handles three Ctrl shortcuts itself and leaves other keys to QLineEdit.
 */
#include "PVTextFieldWithPasteHack.h"

#include <QCoreApplication>
#include <QKeyEvent>

void PVTextFieldWithPasteHack::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, but otherwise Ctrl must be the only modifier: Ctrl+Shift+V goes
    // on to QLineEdit.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_V:
            paste();
            selectAll();
            event->accept();
            return;
        case Qt::Key_A:
            selectAll();
            event->accept();
            return;
        case Qt::Key_Q:
            QCoreApplication::quit();
            event->accept();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}
