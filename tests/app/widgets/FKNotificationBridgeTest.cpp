/*
 * Checks that a bridge gathers the notifications posted during one user action and passes them on
 * as single Qt signals once the event loop runs. Records are saved and balance notices posted
 * directly, while signal spies count what comes out. Nothing may be emitted before control returns
 * to the event loop, so the test first expects silence and then pumps events.
 */
#include "FKNotificationBridge.h"
#include "FKDAccount.h"
#include "FKDClass.h"
#include "FKDMigrationHandler.h"
#include "FKRegister.h"
#include "NotificationCenter.h"
#include "ProcessEventsUntil.h"
#include "ScratchDatabase.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
TEST(FKNotificationBridgeTest, OneActionsNotificationsBecomeOneSignalEach) {
    ScratchDatabase database;
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    // Only the address is used, as the sender that the bridge is told to listen to for balances.
    int registerStandIn = 0;
    FKNotificationBridge bridge(*database.database(), {"Account", "Class"}, &registerStandIn);
    QSignalSpy records(&bridge, &FKNotificationBridge::recordsChanged);
    QSignalSpy accounts(&bridge, &FKNotificationBridge::accountsChanged);
    QSignalSpy balances(&bridge, &FKNotificationBridge::balancesChanged);

    // One user action: a class made and renamed, balances announced twice.
    auto thing = FKDClass::create({{"name", Value("Travel")}});
    thing->save();
    thing->setName("Trips");
    thing->save();
    NotificationCenter::defaultCenter().post(kBalancesChangedNotification, &registerStandIn);
    NotificationCenter::defaultCenter().post(kBalancesChangedNotification, &registerStandIn);
    NotificationCenter::defaultCenter().post(kBalancesChangedNotification, nullptr); // another register's
    EXPECT_EQ(records.count(), 0); // nothing while the action runs

    ASSERT_TRUE(processEventsUntil([&] { return records.count() > 0; }));
    // One more pass, so that a wrongly queued second signal would arrive before the counts are
    // checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(records.count(), 1);
    EXPECT_EQ(records.at(0).at(0).toString(), "Class");
    EXPECT_EQ(balances.count(), 1);
    EXPECT_EQ(accounts.count(), 0);

    auto account = FKDAccount::create({{"name", Value("Cash")}});
    account->save();
    ASSERT_TRUE(processEventsUntil([&] { return accounts.count() > 0; }));
    // A saved account is announced twice over: as a changed record, which brings this count from 1
    // to 2, and through accountsChanged.
    EXPECT_EQ(records.count(), 2);
    EXPECT_EQ(accounts.count(), 1);
}
} // namespace
