/*
 * Checks how work reaches the main thread: performAndWait() blocks a worker until its task has run
 * there and brings the task's exception back, while post() and postAfter() queue a task and
 * return. Queued tasks run only when the main thread turns its event loop, so the tests turn it
 * themselves instead of blocking on a worker. stop() drops the pending tasks and releases their
 * waiters with an exception.
 */
#include "QtMainThread.h"
#include "InternalInconsistencyException.h"
#include "ProcessEventsUntil.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace {
TEST(QtMainThreadTest, PerformAndWaitFromAWorkerReturnsAndRethrows) {
    QtMainThread mainThread;
    std::atomic<bool> ranOnMain = false;
    auto worker = std::async(std::launch::async, [&] {
        mainThread.performAndWait([&] { ranOnMain = mainThread.isMainThread(); });
        mainThread.performAndWait([] { throw std::runtime_error("failed on the main thread"); });
    });
    // Calling worker.get() right away would deadlock, since the worker waits for a task that only
    // this thread can run. The zero wait just polls the future.
    ASSERT_TRUE(processEventsUntil(
        [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_THROW(
        try { worker.get(); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "failed on the main thread");
            // EXPECT_THROW sees only the type, so the message is checked inside and the exception
            // thrown on.
            throw;
        },
        std::runtime_error);
    EXPECT_TRUE(ranOnMain);
}

TEST(QtMainThreadTest, PerformAndWaitOnTheMainThreadIsRefused) {
    QtMainThread mainThread;
    bool ran = false;
    EXPECT_THROW(mainThread.performAndWait([&] { ran = true; }), InternalInconsistencyException);
    // Gives a task that was queued despite the refusal its chance to run, so that `ran` means
    // something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(QtMainThreadTest, PostsRunInOrderAndAThrowingTaskStopsNothing) {
    QtMainThread mainThread;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            // The failing task is queued after 0 to 9, so 10 to 49 arrive only if the queue goes
            // on after it.
            if (i == 10) mainThread.post([] { throw std::runtime_error("a failing task"); });
            mainThread.post([&, i] { order.push_back(i); });
        }
    });
    worker.join();
    ASSERT_TRUE(processEventsUntil([&] { return order.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(QtMainThreadTest, PostAfterFromAWorkerWaitsAtLeastItsDelay) {
    QtMainThread mainThread;
    QElapsedTimer timer;
    // -1 stands for not run yet, as 0 would be a possible time.
    std::atomic<qint64> ranAfter = -1;
    timer.start();
    // The delay is in seconds: 0.2 makes the 200 ms checked below. The timer starts before the
    // thread does, so the time measured cannot come out shorter than the delay.
    std::thread worker([&] { mainThread.postAfter(0.2, [&] { ranAfter = timer.elapsed(); }); });
    worker.join();
    ASSERT_TRUE(processEventsUntil([&] { return ranAfter >= 0; }));
    EXPECT_GE(ranAfter, 200);
}

TEST(QtMainThreadTest, AWaiterPendingAtQuitIsReleased) {
    QtMainThread mainThread;
    std::atomic<bool> ran = false;
    auto worker = std::async(std::launch::async, [&] { mainThread.performAndWait([&] { ran = true; }); });
    // The task is queued but the event loop has not run: the application quits now.
    ASSERT_EQ(worker.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    mainThread.stop();
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    try {
        worker.get();
        FAIL() << "the waiter was not told";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "main thread stopped");
    }
    // The released waiter's task must not run late, when events are processed after the stop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    // After stop() a new waiter is refused at once. Were it queued instead, get() would block this
    // thread for good.
    EXPECT_THROW(std::async(std::launch::async, [&] { mainThread.performAndWait([] {}); }).get(),
                 InternalInconsistencyException);
}

TEST(QtMainThreadTest, RunForTurnsTheEventLoop) {
    QtMainThread mainThread;
    bool ran = false;
    mainThread.post([&] { ran = true; });
    mainThread.runFor(0.05);
    EXPECT_TRUE(ran);
}
} // namespace
