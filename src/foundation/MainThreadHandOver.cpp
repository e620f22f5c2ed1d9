/*
 * Wraps each task in a check of a stop flag before posting it to the installed MainThread. The
 * waiter, the posted closure and stop() meet in one shared state, whose mutex guards the flags and
 * the count of running tasks. Whichever comes first under that mutex, the task's start or the
 * stop, decides whether the task runs.
 */
#include "MainThreadHandOver.h"

#include "MainThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {
thread_local MainThreadHandOver* t_current = nullptr;
} // namespace

struct MainThreadHandOver::Call {
    bool started = false;
    bool done = false;
    std::exception_ptr failure;
};

// The posted tasks hold this state, not the hand-over, and look at it before they touch their task:
// once a waiter has given up, nothing of the waiter's is used.
struct MainThreadHandOver::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    int running = 0;

    // The task runs with the mutex released, so it may itself use the hand-over. The failure is
    // stored before `done` is set under the mutex, so a waiter that sees `done` also sees the
    // failure.
    void run(Call& call, const std::function<void()>& task) {
        std::unique_lock lock(mutex);
        if (stopped) return;
        call.started = true;
        ++running;
        lock.unlock();
        try {
            task();
        } catch (...) {
            call.failure = std::current_exception();
        }
        lock.lock();
        call.done = true;
        --running;
        changed.notify_all();
    }
};

MainThreadHandOver::MainThreadHandOver(std::function<void()> throwStopped)
    : _throwStopped(std::move(throwStopped)), _shared(std::make_shared<Shared>()) {}

void MainThreadHandOver::defaultThrowStopped() {
    throw std::runtime_error("the job was stopped");
}

void MainThreadHandOver::performAndWait(const std::function<void()>& task) {
    auto call = std::make_shared<Call>();
    std::unique_lock lock(_shared->mutex);
    if (_shared->stopped) _throwStopped();
    lock.unlock();
    // Capturing `task` by reference holds only because the wait below cannot end while the task
    // runs, and run() leaves the reference alone once stopped.
    MainThread::instance().post([shared = _shared, call, &task] { shared->run(*call, task); });
    lock.lock();
    // A task that started before the stop is still waited for; one that finished before this line
    // has already set `done`.
    _shared->changed.wait(lock, [&] { return call->done || (_shared->stopped && !call->started); });
    if (!call->done) _throwStopped();
    if (call->failure) std::rethrow_exception(call->failure);
}

void MainThreadHandOver::post(std::function<void()> task) {
    MainThread::instance().post([shared = _shared, task = std::move(task)] {
        Call call;
        shared->run(call, task);
        if (call.failure) std::rethrow_exception(call.failure);
    });
}

void MainThreadHandOver::stop() {
    std::unique_lock lock(_shared->mutex);
    _shared->stopped = true;
    _shared->changed.notify_all();
    // The flag keeps new tasks from starting, so the count can only fall here.
    _shared->changed.wait(lock, [&] { return _shared->running == 0; });
}

MainThreadHandOver::Scope::Scope(MainThreadHandOver& handOver) : _previous(t_current) {
    t_current = &handOver;
}

MainThreadHandOver::Scope::~Scope() {
    t_current = _previous;
}

MainThreadHandOver* MainThreadHandOver::current() {
    return t_current;
}
