/*
 * Exercises how HNDelegateCalls carries databaseReceived from a server thread to a front end on
 * the Qt main thread and brings the reply back. The test thread plays the main thread and serves
 * the call only while it processes events; std::async plays the server. The caller stays blocked
 * until a reply arrives or stop() ends the wait with HNServerStopping.
 */
#include "HNDelegateCalls.h"
#include "HNServerStopping.h"
#include "ProcessEventsUntil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <future>
#include <utility>

namespace {
// Counts the merges and replies 0 at once or, with holdsReply set, keeps the reply for the test to
// send when it chooses.
class IdleFrontEnd : public SyncServerDelegate {
public:
    void connectionReceived() override {}
    void databaseReceived(const std::string&, Reply reply) override {
        ++merges;
        if (holdsReply)
            held = std::move(reply);
        else
            reply(0);
    }
    void SyncHasCancelled() override {}
    void exchangeEndedEarly(const std::string&) override {}
    void staticPortUnavailable(uint16_t) override {}
    void serviceNotPublished(const std::string&) override {}
    int merges = 0;
    bool holdsReply = false;
    Reply held;
};

// The Qt main thread is busy (say, in a sheet's slot) when the server stops: the server thread's
// wait ends, and the merge never runs.
TEST(HNDelegateCallsTest, ABlockedDatabaseReceivedEndsWhenTheServerStops) {
    IdleFrontEnd frontEnd;
    HNDelegateCalls calls(frontEnd);
    auto serverThread =
        std::async(std::launch::async, [&] { return calls.databaseReceived("/tmp/none.db"); });
    // This thread processes no events yet, so the call cannot be served and must still be waiting.
    ASSERT_EQ(serverThread.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    calls.stop();
    ASSERT_EQ(serverThread.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_THROW(serverThread.get(), HNServerStopping);
    // Gives a call still queued for this thread its chance to run; after the stop it must not
    // merge.
    QCoreApplication::processEvents();
    EXPECT_EQ(frontEnd.merges, 0);
}

// The reply comes after the call, as from a question the user answers later; a server stop still
// ends the wait, and a late reply then goes nowhere.
TEST(HNDelegateCallsTest, ALateReplyIsWaitedForAndAStopEndsTheWait) {
    IdleFrontEnd frontEnd;
    frontEnd.holdsReply = true;
    HNDelegateCalls calls(frontEnd);
    // The stopping round goes last, since both rounds share calls and no step here undoes stop().
    for (bool stops : {false, true}) {
        auto serverThread =
            std::async(std::launch::async, [&] { return calls.databaseReceived("/tmp/none.db"); });
        ASSERT_TRUE(processEventsUntil([&] { return bool(frontEnd.held); }));
        ASSERT_EQ(serverThread.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        if (stops) {
            calls.stop();
            ASSERT_EQ(serverThread.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            EXPECT_THROW(serverThread.get(), HNServerStopping);
            std::exchange(frontEnd.held, nullptr)(4);
        } else {
            // Emptying held before the call makes the next round wait for a reply of its own.
            std::exchange(frontEnd.held, nullptr)(4);
            ASSERT_EQ(serverThread.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            EXPECT_EQ(serverThread.get(), 4);
        }
    }
}

TEST(HNDelegateCallsTest, DatabaseReceivedRunsOnTheQtMainThread) {
    IdleFrontEnd frontEnd;
    HNDelegateCalls calls(frontEnd);
    auto serverThread =
        std::async(std::launch::async, [&] { return calls.databaseReceived("/tmp/none.db"); });
    ASSERT_TRUE(processEventsUntil(
        [&] { return serverThread.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(serverThread.get(), 0);
    EXPECT_EQ(frontEnd.merges, 1);
    calls.stop();
}
} // namespace
