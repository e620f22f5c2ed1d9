/*
 * Runs tasks on the thread that constructed the object, from a queue of ready entries and a map of
 * timers ordered by due time. Other threads add to either under one mutex and signal the condition
 * variable; runUntil moves due timers into the queue and runs entries one by one with the mutex
 * released. An entry with a promise has a caller waiting in performAndWait, so it must be either
 * run or refused. Once `_stopped` is set, new tasks are dropped and the loop ends.
 */
#include "RunLoopMainThread.h"

#include "InternalInconsistencyException.h"
#include "Log.h"

#include <fmt/format.h>

namespace {
void refuse(std::promise<void>& waiter) {
    waiter.set_exception(
        std::make_exception_ptr(InternalInconsistencyException("main thread stopped before the task ran")));
}

// A negative delay counts as zero, so the timer is due at once.
std::chrono::steady_clock::duration toDuration(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(seconds, 0.0)));
}
} // namespace

RunLoopMainThread::RunLoopMainThread() : _thread(std::this_thread::get_id()) {}

RunLoopMainThread::~RunLoopMainThread() {
    stop();
    try {
        // Only this object's own installation is undone; another executor installed since then
        // stays.
        if (&MainThread::instance() == this) MainThread::install(nullptr);
    } catch (const InternalInconsistencyException&) {
        // None installed.
    }
}

bool RunLoopMainThread::isMainThread() const {
    return std::this_thread::get_id() == _thread;
}

void RunLoopMainThread::performAndWait(Task task) {
    // Waiting here on the main thread would block the very thread that has to run the task.
    assertThat(!isMainThread(), "performAndWait called on the main thread");
    auto waiter = std::make_shared<std::promise<void>>();
    std::future<void> done = waiter->get_future();
    enqueue({std::move(task), std::move(waiter)});
    // get() blocks until runEntry or refuse settles the promise, and rethrows the exception stored
    // there.
    done.get();
}

void RunLoopMainThread::post(Task task) {
    enqueue({std::move(task), nullptr});
}

void RunLoopMainThread::postAfter(double seconds, Task task) {
    std::lock_guard lock(_mutex);
    if (_stopped) return;
    // A multimap keeps timers with the same due time in the order they were added.
    _timers.emplace(Clock::now() + toDuration(seconds), std::move(task));
    _wake.notify_one();
}

void RunLoopMainThread::run() {
    runUntil(std::nullopt);
}

void RunLoopMainThread::runFor(double seconds) {
    runUntil(Clock::now() + toDuration(seconds));
}

// The deadline has already passed, so the loop runs what is ready and returns where it would
// otherwise sleep. Tasks posted meanwhile by those tasks run too.
void RunLoopMainThread::runPending() {
    runUntil(Clock::now());
}

void RunLoopMainThread::stop() {
    std::deque<Entry> ready;
    std::multimap<Clock::time_point, Task> timers;
    {
        std::lock_guard lock(_mutex);
        _stopped = true;
        ready.swap(_ready);
        timers.swap(_timers);
        _wake.notify_all();
    }
    // Outside the lock: a dropped task's captures may post while they go.
    for (Entry& entry : ready) {
        // Without this a thread in performAndWait would wait forever for a task that was dropped.
        // An entry that is already running is no longer in the queue and finishes normally.
        if (entry.waiter) refuse(*entry.waiter);
    }
}

void RunLoopMainThread::enqueue(Entry entry) {
    std::lock_guard lock(_mutex);
    if (_stopped) {
        // The waiter is told at once, as no loop will take the entry any more.
        if (entry.waiter) refuse(*entry.waiter);
        return;
    }
    _ready.push_back(std::move(entry));
    _wake.notify_one();
}

void RunLoopMainThread::runUntil(std::optional<Clock::time_point> deadline) {
    assertThat(isMainThread(), "run loop run off the main thread");
    std::unique_lock lock(_mutex);
    while (!_stopped) {
        moveDueTimers(Clock::now());
        if (!_ready.empty()) {
            // The entry leaves the queue before the mutex is released, so the task can post, stop
            // the loop or run it again without meeting its own entry.
            Entry entry = std::move(_ready.front());
            _ready.pop_front();
            lock.unlock();
            runEntry(entry);
            lock.lock();
            continue;
        }
        // Checked only when the queue is empty, so ready tasks run even after the deadline.
        if (deadline && Clock::now() >= *deadline) break;
        std::optional<Clock::time_point> wake = deadline;
        // Sleeps until the earlier of the two: with the deadline 5 seconds off and a timer due in
        // 2, it wakes after 2. An early wake-up is harmless, since the loop checks everything
        // again.
        if (!_timers.empty() && (!wake || _timers.begin()->first < *wake)) wake = _timers.begin()->first;
        if (wake)
            _wake.wait_until(lock, *wake);
        else
            _wake.wait(lock);
    }
}

void RunLoopMainThread::moveDueTimers(Clock::time_point now) {
    // With timers due at 1.0 and 2.0 and `now` at 1.5, only the first moves. Due timers go behind
    // the entries already waiting.
    while (!_timers.empty() && _timers.begin()->first <= now) {
        _ready.push_back({std::move(_timers.begin()->second), nullptr});
        _timers.erase(_timers.begin());
    }
}

void RunLoopMainThread::runEntry(Entry& entry) {
    if (entry.waiter) {
        try {
            entry.task();
            entry.waiter->set_value();
        } catch (...) {
            // The exception belongs to the waiting thread, so it goes into the promise and the
            // loop carries on.
            entry.waiter->set_exception(std::current_exception());
        }
        return;
    }
    try {
        entry.task();
    } catch (const std::exception& e) {
        // Nobody waits for a posted task, so its failure can only be reported.
        logWarning(fmt::format("A task on the main thread failed: {}", e.what()));
    }
}
