#include "OnMainThread.h"

#include "MainThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {
thread_local MainThreadHandOver* t_handOver = nullptr;

constexpr const char* kStopped = "the job was stopped";
} // namespace

void runOnMainThread(const std::function<void()>& task) {
    MainThread& mainThread = MainThread::instance();
    if (mainThread.isMainThread())
        task();
    else if (t_handOver)
        t_handOver->performAndWait(task);
    else
        mainThread.performAndWait(task);
}

struct MainThreadHandOver::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    int running = 0;
};

MainThreadHandOver::MainThreadHandOver() : _shared(std::make_shared<Shared>()) {}

// The posted task holds the state, not the hand-over, and looks at it before it touches `task`: once
// the waiter has given up, nothing of the waiter's is used.
void MainThreadHandOver::performAndWait(const std::function<void()>& task) {
    struct Call {
        bool started = false;
        bool done = false;
        std::exception_ptr failure;
    };
    auto call = std::make_shared<Call>();
    std::unique_lock lock(_shared->mutex);
    if (_shared->stopped) throw std::runtime_error(kStopped);
    lock.unlock();
    MainThread::instance().post([shared = _shared, call, &task] {
        std::unique_lock lock(shared->mutex);
        if (shared->stopped) return;
        call->started = true;
        ++shared->running;
        lock.unlock();
        try {
            task();
        } catch (...) {
            call->failure = std::current_exception();
        }
        lock.lock();
        call->done = true;
        --shared->running;
        shared->changed.notify_all();
    });
    lock.lock();
    _shared->changed.wait(lock, [&] { return call->done || (_shared->stopped && !call->started); });
    if (!call->done) throw std::runtime_error(kStopped);
    if (call->failure) std::rethrow_exception(call->failure);
}

void MainThreadHandOver::stop() {
    std::unique_lock lock(_shared->mutex);
    _shared->stopped = true;
    _shared->changed.notify_all();
    _shared->changed.wait(lock, [&] { return _shared->running == 0; });
}

MainThreadHandOver::Scope::Scope(MainThreadHandOver& handOver) : _previous(t_handOver) {
    t_handOver = &handOver;
}

MainThreadHandOver::Scope::~Scope() {
    t_handOver = _previous;
}
