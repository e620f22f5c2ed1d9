/*
 * Checks that windowDidChangeFocus is emitted as focus moves between fields of its own window, and
 * not while focus moves about inside another window.
 */
#include "FKWindowWithFocusNotification.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
TEST(FKWindowWithFocusNotificationTest, ToldOfFocusChangesInItsOwnWindowOnly) {
    FKWindowWithFocusNotification window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    window.show();
    other.show();
    QSignalSpy changes(&window, &FKWindowWithFocusNotification::windowDidChangeFocus);

    // setFocus hands over the keyboard only in the active window, so the window is activated
    // before its fields ask for focus.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    second->setFocus();
    int inside = changes.count();
    // A lower bound, because activating the window may itself count as a change.
    EXPECT_GE(inside, 2);

    QApplication::setActiveWindow(&other);
    elsewhere->setFocus();
    int leaving = changes.count() - inside; // losing the focus to another window is one change at most
    EXPECT_LE(leaving, 1);
    auto* third = new QLineEdit(&other);
    third->setFocus();
    EXPECT_EQ(changes.count(), inside + leaving);
}
} // namespace
