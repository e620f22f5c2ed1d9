#include "FKConduitBus.h"
#include "ConduitNames.h"
#include "FKConduitNotification.h"
#include "ProcessEventsUntil.h"
#include "StandInConduit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace ConduitNames;

namespace {
// "conduit_starting" as anyone on the bus can send it: from a connection that owns no name.
void postAsStranger() {
    // A connection opened under a name of its own is separate from sessionBus(), so the bus gives
    // it another unique name as sender.
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
    ASSERT_TRUE(stranger.isConnected());
    QDBusMessage signal =
        QDBusMessage::createSignal(kConduitSignalPath, kConduitSignalInterface, kConduitStarting);
    // Path, interface, member and identifier are all the real ones, which leaves the sender as the
    // one thing that differs.
    signal << QString(kConduitIdentifier);
    ASSERT_TRUE(stranger.send(signal));
    // A round trip: the bus has routed the signal before anything sent after this.
    stranger.interface()->isServiceRegistered(kConduitMessagingName);
    QDBusConnection::disconnectFromBus("stranger");
}

// The spies attach to `bus` in their initializers, so it has to be declared before them.
class FKConduitBusTest : public ::testing::Test {
protected:
    FKConduitBus bus;
    QSignalSpy starting{&bus, &FKConduitBus::conduitStarting};
    QSignalSpy stopping{&bus, &FKConduitBus::conduitStopping};
};

TEST_F(FKConduitBusTest, OurOwnNotificationsComeBack) {
    ASSERT_TRUE(bus.available());
    EXPECT_TRUE(FKConduitNotification::notifyConduitStarting());
    ASSERT_TRUE(processEventsUntil([&] { return starting.count() == 1; }));
    EXPECT_TRUE(FKConduitNotification::notifyConduitStopping());
    ASSERT_TRUE(processEventsUntil([&] { return stopping.count() == 1; }));
    EXPECT_EQ(starting.count(), 1);
}

TEST_F(FKConduitBusTest, ASignalFromAConnectionOwningNoNameChangesNothing) {
    postAsStranger();
    FKConduitNotification::notifyConduitStopping(); // arrives after the stranger's
    ASSERT_TRUE(processEventsUntil([&] { return stopping.count() == 1; }));
    // The bus routed the stranger's start before the stop was sent, so once the stop is counted a
    // start still to come is ruled out.
    EXPECT_EQ(starting.count(), 0);
}

TEST_F(FKConduitBusTest, OnlyTheConduitsIdentifierCounts) {
    FKConduitNotification::notify(kConduitStarting); // ours, with the identifier: heard
    QDBusMessage other =
        QDBusMessage::createSignal(kConduitSignalPath, kConduitSignalInterface, kConduitStarting);
    other << QString("com.example.other");
    QDBusConnection::sessionBus().send(other);
    FKConduitNotification::notifyConduitStopping();
    ASSERT_TRUE(processEventsUntil([&] { return stopping.count() == 1; }));
    // A count of 2 would mean the other identifier was let through, 0 that ours was lost.
    EXPECT_EQ(starting.count(), 1);
}

// The conduit posts "conduit_stopping" as its last act; its name is gone by the time it is handled.
TEST_F(FKConduitBusTest, TheConduitIsHeardEvenWhenItQuitsRightAfterPosting) {
    StandInConduit conduit({"--post", "conduit_stopping", "--quit-after-post"});
    // This waits without running the event loop, so the signal is handled in the next line, after
    // the sender has exited.
    ASSERT_TRUE(conduit.waitForExit(10000));
    EXPECT_TRUE(processEventsUntil([&] { return stopping.count() == 1; }));
    EXPECT_EQ(starting.count(), 0);
}

// `timeoutMs` is the limit given to the bus object, `withinMs` what the test allows. Where 2000
// stands against 10000, the answer itself must have ended the wait; in the late case 1500 lies
// above the 500 limit but below the three-second delay.
struct PingCase {
    const char* name;
    QStringList conduit; // no stand-in when empty
    int timeoutMs;
    bool running;
    qint64 withinMs;
};

class FKConduitPingTest : public ::testing::TestWithParam<PingCase> {};

TEST_P(FKConduitPingTest, AnswersInTime) {
    const PingCase& c = GetParam();
    std::optional<StandInConduit> conduit;
    if (!c.conduit.isEmpty()) conduit.emplace(c.conduit);
    FKConduitBus bus(c.timeoutMs);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(bus.conduitIsRunning(), c.running);
    EXPECT_LT(timer.elapsed(), c.withinMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, FKConduitPingTest,
                         ::testing::Values(PingCase{"NoConduit", {}, 10000, false, 500},
                                           PingCase{"AnswersYes", {"--answer", "yes"}, 10000, true, 2000},
                                           PingCase{"AnswersNo", {"--answer", "no"}, 10000, false, 2000},
                                           PingCase{
                                               "AnswersTooLate", {"--ping-delay", "3"}, 500, false, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FKConduitPing, AConduitAnsweringAfterTwelveSecondsIsNotRunningWithinTenAndAHalf) {
    StandInConduit conduit({"--ping-delay", "12"});
    // Without an argument the bus uses its default limit, which the bound of 10500 ms pins from
    // above.
    FKConduitBus bus;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(bus.conduitIsRunning());
    EXPECT_LT(timer.elapsed(), 10500);
}

// Run by its own CTest entry, in a process without a session bus.
TEST(NoSessionBus, TheBusIsUnavailableAndNothingWaits) {
    if (!std::getenv("FENMARK_TEST_NO_SESSION_BUS")) GTEST_SKIP() << "needs FENMARK_TEST_NO_SESSION_BUS";
    QElapsedTimer timer;
    timer.start();
    FKConduitBus bus;
    EXPECT_FALSE(bus.available());
    EXPECT_FALSE(bus.conduitIsRunning());
    EXPECT_FALSE(FKConduitNotification::notifyConduitStarting());
    EXPECT_LT(timer.elapsed(), 2000);
}
} // namespace
