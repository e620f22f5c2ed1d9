/*
 * Delivers notifications to matching observers in the order they were added. A post copies the
 * matches under the mutex and calls them after releasing it, so a callback can add or remove
 * observers or post again without deadlock. Observers added during a post are not in its copy and
 * first hear the next one. Tokens hold the state weakly, so they may outlive the centre.
 */
#include "NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <boost/container/small_vector.hpp>
#include <mutex>
#include <utility>

struct NotificationCenterState {
    struct Observer {
        uint64_t id;
        std::string name;
        const void* object;
        std::shared_ptr<NotificationCenter::Callback> callback;
    };
    std::mutex mutex;
    std::vector<Observer> observers;
    uint64_t nextId = 1;
    std::atomic<uint64_t> removals{0}; // while it stays, every observer gathered by a post is still there

    bool observing(uint64_t id) {
        std::lock_guard lock(mutex);
        return std::any_of(observers.begin(), observers.end(),
                           [id](const Observer& o) { return o.id == id; });
    }

    void remove(uint64_t id) {
        std::lock_guard lock(mutex);
        std::erase_if(observers, [id](const Observer& o) { return o.id == id; });
        // Counted under the same mutex as the erasure, so a post that gathers afterwards sees
        // both. The count rises even when no observer had the id, which costs a running post some
        // lookups but no notification.
        ++removals;
    }
};

ObserverToken::ObserverToken(std::weak_ptr<NotificationCenterState> state, uint64_t id)
    : _state(std::move(state)), _id(id) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // The observer this token held is removed before the other's is taken over.
        reset();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

ObserverToken::~ObserverToken() {
    reset();
}

void ObserverToken::reset() {
    // The lock fails for a default-made or moved-from token and for one whose centre is gone, so
    // nothing is removed then. Clearing the state below makes a second reset harmless.
    if (auto state = _state.lock()) state->remove(_id);
    _state.reset();
    _id = 0;
}

NotificationCenter::NotificationCenter() : _state(std::make_shared<NotificationCenterState>()) {}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(std::string name, const void* object, Callback callback) {
    std::lock_guard lock(_state->mutex);
    // Ids count up from 1 and are not reused, so an id gathered by a post cannot come to mean a
    // later observer.
    uint64_t id = _state->nextId++;
    _state->observers.push_back(
        {id, std::move(name), object, std::make_shared<Callback>(std::move(callback))});
    return ObserverToken(_state, id);
}

bool NotificationCenter::hasObservers() const {
    std::lock_guard lock(_state->mutex);
    return !_state->observers.empty();
}

namespace {
using Matching =
    boost::container::small_vector<std::pair<uint64_t, std::shared_ptr<NotificationCenter::Callback>>, 4>;

// Copying the shared pointer keeps a callback alive while it runs, even when it removes its own
// observer. Up to four matches fit in the vector's inline storage.
uint64_t gather(NotificationCenterState& state, std::string_view name, const void* object,
                Matching& matching) {
    std::lock_guard lock(state.mutex);
    for (const auto& o : state.observers) {
        bool nameMatches = o.name.empty() || o.name == name;
        bool objectMatches = o.object == nullptr || o.object == object;
        if (nameMatches && objectMatches) matching.emplace_back(o.id, o.callback);
    }
    return state.removals;
}

void notify(NotificationCenterState& state, const Matching& matching, uint64_t removals,
            const Notification& notification) {
    // If 5 removals were counted at gathering and a callback removes an observer, the count is 6
    // and each remaining id is looked up before its call. An observer removed by an earlier
    // callback is thus skipped.
    for (const auto& [id, callback] : matching)
        if (state.removals == removals || state.observing(id)) (*callback)(notification);
}
} // namespace

// Records post every property change, so a post gathers its few observers without allocating, builds
// the notification only when somebody observes it, and checks that an observer is still there only
// after some observer was removed.
// An observer may destroy the centre itself (closing the connection that owns it): the state lives on
// until the post is done.
void NotificationCenter::post(const Notification& notification) {
    Matching matching;
    uint64_t removals = gather(*_state, notification.name, notification.object, matching);
    if (matching.empty()) return;
    // This copy must be taken before the first callback, since `_state` goes with the centre if a
    // callback destroys it.
    auto state = _state;
    notify(*state, matching, removals, notification);
}

void NotificationCenter::post(std::string_view name, const void* object, Value userInfo) {
    Matching matching;
    uint64_t removals = gather(*_state, name, object, matching);
    if (matching.empty()) return;
    auto state = _state;
    notify(*state, matching, removals, Notification{std::string(name), object, std::move(userInfo)});
}
