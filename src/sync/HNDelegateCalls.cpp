#include "HNDelegateCalls.h"

#include "HNServerStopping.h"
#include "MainThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>

struct HNDelegateCalls::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    int running = 0;
};

struct HNDelegateCalls::Call {
    enum class State { pending, running, done };
    State state = State::pending;
    std::exception_ptr failure;
    bool awaited = false;
};

HNDelegateCalls::HNDelegateCalls(SyncServerDelegate& delegate)
    : _delegate(delegate), _shared(std::make_shared<Shared>()) {}

void HNDelegateCalls::connectionReceived() {
    performAndWait([](SyncServerDelegate& d) { d.connectionReceived(); });
}

int HNDelegateCalls::databaseReceived(const std::string& databasePath) {
    int result = 0;
    performAndWait([&](SyncServerDelegate& d) { result = d.databaseReceived(databasePath); });
    return result;
}

void HNDelegateCalls::SyncHasCancelled() {
    schedule([](SyncServerDelegate& d) { d.SyncHasCancelled(); }, false);
}

void HNDelegateCalls::stop() {
    std::unique_lock lock(_shared->mutex);
    _shared->stopped = true;
    _shared->changed.notify_all();
    _shared->changed.wait(lock, [&] { return _shared->running == 0; });
}

void HNDelegateCalls::performAndWait(Operation operation) {
    auto call = schedule(std::move(operation), true);
    std::unique_lock lock(_shared->mutex);
    _shared->changed.wait(lock, [&] {
        return call->state == Call::State::done || (_shared->stopped && call->state == Call::State::pending);
    });
    if (call->state != Call::State::done) throw HNServerStopping();
    if (call->failure) std::rethrow_exception(call->failure);
}

std::shared_ptr<HNDelegateCalls::Call> HNDelegateCalls::schedule(Operation operation, bool awaited) {
    auto call = std::make_shared<Call>();
    call->awaited = awaited;
    MainThread::instance().post(
        [shared = _shared, call, operation = std::move(operation), delegate = &_delegate] {
            std::unique_lock lock(shared->mutex);
            if (shared->stopped) return;
            call->state = Call::State::running;
            ++shared->running;
            lock.unlock();
            try {
                operation(*delegate);
            } catch (...) {
                call->failure = std::current_exception();
            }
            lock.lock();
            call->state = Call::State::done;
            --shared->running;
            shared->changed.notify_all();
            // Nobody waits for a queued operation: its failure goes to the main thread like any task's.
            if (call->failure && !call->awaited) std::rethrow_exception(call->failure);
        });
    return call;
}
