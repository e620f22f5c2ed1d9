/*
 * Checks the guard that holds tasks back while work is in progress. A Scope marks the guard busy
 * for its lifetime, and whenIdle runs a task at once or queues it. When the last scope ends, the
 * queue is not run on the spot but posted to the main thread, so the tests call runPending to let
 * it happen.
 */
#include "FKWorkInProgress.h"
#include "RunLoopMainThread.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {
class FKWorkInProgressTest : public ::testing::Test {
protected:
    // The task appends its letter to ran when it is run, so the string shows both which tasks ran
    // and in what order.
    FKWorkInProgress::Task note(const std::string& what) {
        return [this, what] { ran += what; };
    }
    // Declared before the guard, which is built on it and is destroyed first.
    RunLoopMainThread mainThread;
    FKWorkInProgress guard{mainThread};
    std::string ran;
};

TEST_F(FKWorkInProgressTest, IdleRunsAtOnce) {
    EXPECT_FALSE(guard.busy());
    guard.whenIdle(note("a"));
    EXPECT_EQ(ran, "a");
}

TEST_F(FKWorkInProgressTest, WaitsForTheLastScopeAndRunsAfterItsEndInOrder) {
    auto outer = std::make_unique<FKWorkInProgress::Scope>(guard);
    {
        FKWorkInProgress::Scope inner(guard);
        guard.whenIdle(note("a"));
        guard.whenIdle(note("b"));
    }
    // The inner scope has ended but the outer one still holds, so nothing may run yet.
    mainThread.runPending();
    EXPECT_TRUE(guard.busy());
    EXPECT_EQ(ran, "");
    outer.reset();
    EXPECT_FALSE(guard.busy());
    EXPECT_EQ(ran, "") << "ran inside the scope's end";
    guard.whenIdle(note("c")); // asked for after the others: not before them
    EXPECT_EQ(ran, "");
    mainThread.runPending();
    EXPECT_EQ(ran, "abc");
}

TEST_F(FKWorkInProgressTest, ATaskThatStartsWorkMakesTheRestWaitForIt) {
    std::optional<FKWorkInProgress::Scope> sheet;
    {
        FKWorkInProgress::Scope busy(guard);
        guard.whenIdle([&] {
            ran += "a";
            // Starts new work from inside the drain; the drain must notice this before it takes
            // the next task.
            sheet.emplace(guard);
        });
        guard.whenIdle(note("b"));
    }
    mainThread.runPending();
    EXPECT_EQ(ran, "a");
    sheet.reset();
    mainThread.runPending();
    EXPECT_EQ(ran, "ab");
}

TEST_F(FKWorkInProgressTest, AFailingTaskIsLoggedAndTheNextRuns) {
    {
        FKWorkInProgress::Scope busy(guard);
        guard.whenIdle([] { throw std::runtime_error("broken"); });
        guard.whenIdle(note("b"));
    }
    mainThread.runPending();
    EXPECT_EQ(ran, "b");
}

TEST_F(FKWorkInProgressTest, AMovedScopeHoldsOnce) {
    std::optional<FKWorkInProgress::Scope> moved;
    {
        FKWorkInProgress::Scope scope(guard);
        moved.emplace(std::move(scope));
    }
    // The moved-from scope has ended by now without releasing the guard, and the single reset
    // below is enough to free it.
    EXPECT_TRUE(guard.busy());
    moved.reset();
    EXPECT_FALSE(guard.busy());
}

TEST(FKWorkInProgress, ADrainAfterTheGuardIsGoneDoesNothing) {
    RunLoopMainThread mainThread;
    bool ran = false;
    {
        FKWorkInProgress guard(mainThread);
        FKWorkInProgress::Scope scope(guard);
        guard.whenIdle([&] { ran = true; });
        // The scope ends first, posting the drain; then the guard goes.
    }
    mainThread.runPending();
    EXPECT_FALSE(ran);
}
} // namespace
