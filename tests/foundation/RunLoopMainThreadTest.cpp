/*
 * Runs a RunLoopMainThread on the test's own thread, which plays the main thread, while a
 * std::thread plays a caller from elsewhere. In the first two tests the worker hands over its work
 * and then calls stop(), which lets run() return on the test thread; the results are checked after
 * join(), so plain captured variables need no lock. Tests that need no second thread drive the
 * loop with run(), runPending() or runFor(). The last test covers the shared pointer that
 * MainThread::install sets.
 */
#include "RunLoopMainThread.h"
#include "InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(RunLoopMainThread, PerformAndWaitRunsTheTaskOnTheMainThreadAndWaitsForIt) {
    RunLoopMainThread loop;
    std::thread::id ranOn;
    bool workerIsMain = true;
    bool sawResult = false;
    std::thread worker([&] {
        workerIsMain = loop.isMainThread();
        int result = 0;
        loop.performAndWait([&] {
            ranOn = std::this_thread::get_id();
            result = 42;
        });
        // `result` lives on the worker's stack and is read right after the call, so 42 is seen
        // only if performAndWait truly waited for the task.
        sawResult = result == 42;
        // Without this, run() on the test thread would go on waiting and join() would never be
        // reached.
        loop.stop();
    });
    loop.run();
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(sawResult);
}

TEST(RunLoopMainThread, PerformAndWaitRethrowsTheTasksExceptionAndTheLoopGoesOn) {
    RunLoopMainThread loop;
    std::string caught;
    bool laterTaskRan = false;
    std::thread worker([&] {
        try {
            loop.performAndWait([] { throw std::runtime_error("no such account"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        // This second call must come before stop(): it shows that the exception went to the worker
        // alone and left the loop running.
        loop.performAndWait([&] { laterTaskRan = true; });
        loop.stop();
    });
    loop.run();
    worker.join();
    EXPECT_EQ(caught, "no such account");
    EXPECT_TRUE(laterTaskRan);
}

TEST(RunLoopMainThread, PerformAndWaitIsRefusedOnTheMainThread) {
    RunLoopMainThread loop;
    bool ran = false;
    EXPECT_THROW(loop.performAndWait([&] { ran = true; }), InternalInconsistencyException);
    // Gives a wrongly queued task its chance to run, so that `ran` staying false means the refused
    // task was not kept.
    loop.runPending();
    EXPECT_FALSE(ran);
}

// Whether the worker's task is queued before the loop ends or after, the worker must come back with
// InternalInconsistencyException and the task must never run.
TEST(RunLoopMainThread, AWaitingCallerIsReleasedWhenTheLoopStopsOrGoes) {
    const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<RunLoopMainThread>&)>>>
        endings = {
            {"stop", [](auto& loop) { loop->stop(); }},
            {"destroy", [](auto& loop) { loop.reset(); }},
        };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        auto loop = std::make_unique<RunLoopMainThread>();
        RunLoopMainThread* executor = loop.get();
        std::atomic<bool> ran = false;
        std::atomic<bool> released = false;
        std::thread worker([&] {
            try {
                executor->performAndWait([&] { ran = true; });
            } catch (const InternalInconsistencyException&) {
                released = true;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Nothing here calls run(), so the ending itself has to release the worker; if it did not,
        // join() would hang.
        end(loop);
        worker.join();
        EXPECT_TRUE(released);
        EXPECT_FALSE(ran);
    }
}

TEST(RunLoopMainThread, AStoppedLoopStaysStopped) {
    RunLoopMainThread loop;
    // The stop comes before run(), so it has to be remembered and not just break a loop already
    // running.
    loop.stop();
    bool ran = false;
    loop.post([&] { ran = true; });
    loop.run(); // returns at once
    EXPECT_FALSE(ran);
    std::thread worker([&] { EXPECT_THROW(loop.performAndWait([] {}), InternalInconsistencyException); });
    worker.join();
}

TEST(RunLoopMainThread, TimersRunByTheirTimeAfterTheTasksPostedBefore) {
    RunLoopMainThread loop;
    std::vector<std::string> order;
    // The timers are set out of order, and the latest one stops the loop, so the others have had
    // their turn by then. The two 10 ms timers must keep the order in which they were set.
    loop.postAfter(0.03, [&] {
        order.push_back("30ms");
        loop.stop();
    });
    loop.postAfter(0.01, [&] { order.push_back("10ms"); });
    loop.postAfter(0.02, [&] { order.push_back("20ms"); });
    loop.postAfter(0.01, [&] { order.push_back("10ms, posted later"); });
    loop.post([&] { order.push_back("posted"); });
    loop.post([&] { order.push_back("posted second"); });
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "posted second", "10ms", "10ms, posted later",
                                               "20ms", "30ms"}));
}

TEST(RunLoopMainThread, RunPendingAndRunForLeaveTimersThatAreNotDue) {
    RunLoopMainThread loop;
    std::vector<std::string> ran;
    // A timer far in the future would hang the test if either call waited for the queue to empty.
    loop.postAfter(3600, [&] { ran.push_back("in an hour"); });
    loop.postAfter(0, [&] { ran.push_back("now"); });
    loop.runPending();
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    loop.postAfter(0.005, [&] { ran.push_back("soon"); });
    loop.runFor(0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "soon"}));
}

TEST(RunLoopMainThread, AFailingPostedTaskDoesNotEndTheLoop) {
    RunLoopMainThread loop;
    bool nextRan = false;
    // A posted task has no waiting caller to take its exception, so the loop has to absorb it and
    // go on to the next task.
    loop.post([] { throw std::runtime_error("posted task failed"); });
    loop.post([&] { nextRan = true; });
    loop.runPending();
    EXPECT_TRUE(nextRan);
}

TEST(MainThread, InstanceIsTheInstalledExecutorWhileItLives) {
    // Clears whatever executor is installed, so the first check does not depend on earlier tests.
    MainThread::install(nullptr);
    EXPECT_THROW(MainThread::instance(), InternalInconsistencyException);
    {
        RunLoopMainThread loop;
        MainThread::install(&loop);
        EXPECT_EQ(&MainThread::instance(), &loop);
    }
    // The test never uninstalls the loop; its destruction must do that, or instance() would refer
    // to a dead object.
    EXPECT_THROW(MainThread::instance(), InternalInconsistencyException);
}
