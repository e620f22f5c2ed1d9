/*
 * Checks how FKLockWaiter obtains a database lock that something else may hold. A lock held by the
 * conduit is waited for with the sync window up, a lock of another program or one that cannot be
 * made is refused with a message, and a stale one is broken. The outcome arrives through the
 * signals held and refused, either inside wait() or later from the event loop. Separate processes
 * play the holders, on the same lock path that the tests pass in.
 */
#include "FKLockWaiter.h"
#include "FKConduitBus.h"
#include "FKConduitSyncWindow.h"
#include "FKLockPolicy.h"
#include "LockHolderProcess.h"
#include "ProcessEventsUntil.h"
#include "ScratchFolder.h"
#include "StandInConduit.h"
#include "ZuLockFile.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Declaration order matters: the policy takes the bus, the waiter takes policy and window, and the
// spies attach to the waiter.
class FKLockWaiterTest : public ::testing::Test {
protected:
    std::string lockPath() const { return FKLockFileForPath(databasePath); }

    ScratchFolder folder;
    std::string databasePath = folder.file("Ann.fkdatabase");
    FKConduitBus bus;
    FKLockPolicy policy{bus};
    FKConduitSyncWindow syncWindow;
    FKLockWaiter waiter{policy, syncWindow};
    QSignalSpy held{&waiter, &FKLockWaiter::held};
    QSignalSpy refused{&waiter, &FKLockWaiter::refused};
};

TEST_F(FKLockWaiterTest, TheConduitsLockIsWaitedForWithTheSyncWindowUpAndTakenSoonAfterItsRelease) {
    StandInConduit conduit({"--hold-lock", QString::fromStdString(lockPath()), "--release-after", "3"});
    ZuLockFile lock(lockPath());
    // wait() returns while the lock is still held; from here on the retries need the event loop.
    waiter.wait(lock, QString::fromStdString(databasePath));
    ASSERT_TRUE(waiter.waiting());
    EXPECT_TRUE(syncWindow.isVisible());
    EXPECT_EQ(syncWindow.windowTitle(), "Synchronizing");
    EXPECT_FALSE(syncWindow.isModal());

    // The application answers the keyboard meanwhile.
    QLineEdit field;
    field.show();
    // The timer fires inside the processEventsUntil below, so a waiter that blocked the thread
    // would not let the keys arrive in time.
    QTimer::singleShot(200, &field, [&] { QTest::keyClicks(&field, "ok"); });
    ASSERT_TRUE(processEventsUntil([&] { return conduit.hasSaid("released"); }));
    EXPECT_EQ(field.text(), "ok");
    EXPECT_EQ(held.count(), 0);

    // Timed from the moment this process reads "released", so the 2500 ms limit the delay of the
    // next retry and not the three seconds of holding.
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    ASSERT_TRUE(processEventsUntil([&] { return held.count() == 1; }));
    EXPECT_LT(sinceRelease.elapsed(), 2500);
    EXPECT_TRUE(lock.lockHeld());
    EXPECT_FALSE(waiter.waiting());
    EXPECT_FALSE(syncWindow.isVisible());
    EXPECT_EQ(refused.count(), 0);
}

TEST_F(FKLockWaiterTest, AFailureOfWhatFollowsARetryIsShownAndStaysOutOfTheEventLoop) {
    StandInConduit conduit({"--hold-lock", QString::fromStdString(lockPath()), "--release-after", "0.5"});
    QWidget mainWindow;
    // A window and waiter apart from the fixture's, because the alert is looked for among the
    // children of `mainWindow`.
    FKConduitSyncWindow windowOverMain(&mainWindow);
    FKLockWaiter retrying(policy, windowOverMain);
    QObject::connect(&retrying, &FKLockWaiter::held, [] { throw std::runtime_error("opening failed"); });
    ZuLockFile lock(lockPath());
    retrying.wait(lock, QString::fromStdString(databasePath));
    // Makes sure the first try failed, so that the throwing slot runs from a retry in the event
    // loop and not inside wait().
    ASSERT_TRUE(retrying.waiting());
    QMessageBox* alert = nullptr;
    EXPECT_TRUE(processEventsUntil([&] {
        alert = mainWindow.findChild<QMessageBox*>();
        return alert != nullptr;
    }));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "An internal error occurred: opening failed");
}

TEST_F(FKLockWaiterTest, ALockAnotherProgramHoldsIsRefusedAtOnce) {
    LockHolderProcess other(lockPath());
    ZuLockFile lock(lockPath());
    waiter.wait(lock, QString::fromStdString(databasePath));
    // No events are processed since wait(), so the refusal must have been signalled before it
    // returned.
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(),
              QString("The database at '%1' is in use by another program.").arg(databasePath.c_str()));
    EXPECT_EQ(held.count(), 0);
    EXPECT_FALSE(lock.lockHeld());
    EXPECT_FALSE(waiter.waiting());
    EXPECT_FALSE(syncWindow.isVisible());
}

TEST_F(FKLockWaiterTest, ALockThatCannotBeMadeIsRefusedAsAnInternalError) {
    // The folder "missing" was not created, so the lock file cannot be made although nobody holds
    // it.
    ZuLockFile lock(folder.file("missing/Ann.fkdatabase.lock"));
    waiter.wait(lock, QString::fromStdString(databasePath));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(),
              "An internal error occurred: failed to lock database after breaking lock");
}

TEST_F(FKLockWaiterTest, AStaleLockIsBrokenAtOnce) {
    // A lock file that no process holds, as a crashed program could leave it.
    folder.write("Ann.fkdatabase.lock", "");
    ZuLockFile lock(lockPath());
    waiter.wait(lock, QString::fromStdString(databasePath));
    EXPECT_EQ(held.count(), 1);
    EXPECT_TRUE(lock.lockHeld());
    EXPECT_FALSE(syncWindow.isVisible());
}
} // namespace
