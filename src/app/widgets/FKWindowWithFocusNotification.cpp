/*
 * Narrows the application-wide focusChanged signal to this window, emitting once when focus enters
 * it, leaves it or moves within it.
 */
#include "FKWindowWithFocusNotification.h"

#include <QApplication>

FKWindowWithFocusNotification::FKWindowWithFocusNotification(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
    connect(qApp, &QApplication::focusChanged, this, &FKWindowWithFocusNotification::focusChanged);
}

void FKWindowWithFocusNotification::focusChanged(QWidget* old, QWidget* now) {
    // Either widget may be null.
    if ((now && now->window() == this) || (old && old->window() == this)) emit windowDidChangeFocus();
}
