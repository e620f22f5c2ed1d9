#pragma once

#include "MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The main thread of tools and tests: a run loop on the thread that creates it. Once stopped it stays
// stopped: callers waiting in performAndWait are released with InternalInconsistencyException and so
// are later ones, queued and later tasks are dropped, and the run methods return at once. Destruction
// stops it and uninstalls it when it is the installed executor.
class RunLoopMainThread : public MainThread {
public:
    RunLoopMainThread();
    ~RunLoopMainThread() override;
    RunLoopMainThread(const RunLoopMainThread&) = delete;
    RunLoopMainThread& operator=(const RunLoopMainThread&) = delete;

    bool isMainThread() const override;
    void performAndWait(Task task) override;
    void post(Task task) override;
    void postAfter(double seconds, Task task) override;

    // Runs tasks as they come until stop(); on the main thread only, like the other run methods.
    void run();
    // Runs tasks for `seconds`, or until stop().
    void runFor(double seconds);
    // Runs the tasks that are due now, then returns.
    void runPending();
    // Any thread.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Task task;
        std::shared_ptr<std::promise<void>> waiter; // set for performAndWait
    };

    void runUntil(std::optional<Clock::time_point> deadline);
    void moveDueTimers(Clock::time_point now);
    static void runEntry(Entry& entry);
    void enqueue(Entry entry);

    const std::thread::id _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Entry> _ready;
    std::multimap<Clock::time_point, Task> _timers;
    bool _stopped = false;
};
