/*
 * Checks that an open sheet, alert or dialog keeps the guard busy and that work left with whenIdle
 * waits for its end. The hold is let go as soon as the dialog ends, but the waiting work runs
 * later, from the event loop. That is why busy() is checked at once and closedDocument through
 * processEventsUntil.
 */
#include "FKDialogGuard.h"
#include "FKWorkInProgress.h"
#include "MainThread.h"
#include "PVPanelController.h"
#include "PVSheet.h"
#include "ProcessEventsUntil.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class FKDialogGuardTest : public ::testing::Test {
protected:
    FKDialogGuardTest() { window.show(); }
    QWidget window;
    FKWorkInProgress guard{MainThread::instance()};
    bool closedDocument = false;
};

// A conduit start asked for under a sheet closes the document only once the sheet has ended.
TEST_F(FKDialogGuardTest, ASheetHoldsTheGuardFromOpenToItsEnd) {
    PVPanelController controller;
    PVSheet sheet(&window, &controller, &guard);
    controller.setPanel(&sheet);
    EXPECT_FALSE(guard.busy());
    controller.showPanel();
    ASSERT_TRUE(guard.busy());
    guard.whenIdle([&] { closedDocument = true; });
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(guard.busy());
    EXPECT_TRUE(processEventsUntil([&] { return closedDocument; }));
    controller.showPanel(); // a second time holds it again
    EXPECT_TRUE(guard.busy());
    sheet.done(PVPanelController::kCancel);
    EXPECT_FALSE(guard.busy());
}

TEST_F(FKDialogGuardTest, AnAlertHoldsTheGuardUntilItIsAnsweredAndIsThenDeleted) {
    // The QPointer turns null on deletion, which is awaited below, while the guard must be free
    // right after the click.
    QPointer<QMessageBox> alert =
        new QMessageBox(QMessageBox::Warning, "Fenmark", "text", QMessageBox::Ok, &window);
    FKDialogGuard::openAlert(alert, &guard);
    ASSERT_TRUE(guard.busy());
    EXPECT_TRUE(alert->isVisible());
    alert->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(guard.busy());
    EXPECT_TRUE(processEventsUntil([&] { return alert.isNull(); }));
}

TEST_F(FKDialogGuardTest, ADialogDestroyedOpenLetsGo) {
    auto* dialog = new QDialog(&window);
    FKDialogGuard::holdUntilFinished(*dialog, guard);
    dialog->open();
    guard.whenIdle([&] { closedDocument = true; });
    // Deleting an open dialog skips its usual end, so the hold must be tied to its destruction
    // too, or the guard would stay busy for good.
    delete dialog;
    EXPECT_FALSE(guard.busy());
    EXPECT_FALSE(closedDocument) << "ran inside the dialog's destruction";
    EXPECT_TRUE(processEventsUntil([&] { return closedDocument; }));
}
} // namespace
