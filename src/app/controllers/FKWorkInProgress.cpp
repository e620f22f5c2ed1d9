/*
 * Counts the work under way and holds tasks back until none is left. Each Scope raises the count
 * while it lives; when the last one ends with tasks waiting, a drain posted to the main thread
 * runs them in order of arrival. Count and queue have no lock.
 */
#include "FKWorkInProgress.h"

#include "Log.h"
#include "MainThread.h"

#include <deque>

// Shared with the posted drain, which may run after the guard is gone.
struct FKWorkInProgress::State {
    int count = 0;
    bool drainPosted = false;
    std::deque<Task> waiting;
};

namespace {
void runLogged(const FKWorkInProgress::Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        logWarning(std::string("A task waiting for the work in progress failed: ") + e.what());
    }
}
} // namespace

FKWorkInProgress::Scope::Scope(FKWorkInProgress& guard) : _guard(&guard) {
    _guard->enter();
}

FKWorkInProgress::Scope::Scope(Scope&& other) noexcept : _guard(other._guard) {
    // The emptied scope skips leave(), so one enter() is matched by one leave().
    other._guard = nullptr;
}

FKWorkInProgress::Scope::~Scope() {
    if (_guard) _guard->leave();
}

FKWorkInProgress::FKWorkInProgress(MainThread& mainThread)
    : _mainThread(mainThread), _state(std::make_shared<State>()) {}

FKWorkInProgress::~FKWorkInProgress() = default;

bool FKWorkInProgress::busy() const {
    return _state->count > 0;
}

void FKWorkInProgress::whenIdle(Task task) {
    // Waiting tasks hold a new one back even when idle, so it cannot overtake them before the
    // drain runs.
    if (!busy() && _state->waiting.empty()) {
        task();
        return;
    }
    _state->waiting.push_back(std::move(task));
}

void FKWorkInProgress::enter() {
    ++_state->count;
}

void FKWorkInProgress::leave() {
    if (--_state->count == 0 && !_state->waiting.empty()) postDrain();
}

void FKWorkInProgress::postDrain() {
    if (_state->drainPosted) return;
    _state->drainPosted = true;
    _mainThread.post([weak = std::weak_ptr<State>(_state)] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        // Reset before the tasks run, so that work begun by one of them can post the next drain
        // when it ends.
        state->drainPosted = false;
        // A task that opens a sheet makes the rest wait for its end.
        while (state->count == 0 && !state->waiting.empty()) {
            Task task = std::move(state->waiting.front());
            state->waiting.pop_front();
            runLogged(task);
        }
    });
}
