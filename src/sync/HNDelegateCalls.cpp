/*
 * Passes calls from the server's threads to the delegate through a hand-over to the main thread.
 * Some calls wait until the operation has run, while the notices are posted and return at once.
 * The received database needs a second wait, since its answer comes through a callback that may
 * fire later; a call number under a mutex ties the answer to its question. Stopping ends both
 * kinds of wait.
 */
#include "HNDelegateCalls.h"

#include "HNServerStopping.h"

#include <condition_variable>
#include <mutex>
#include <optional>

// One exchange at a time waits for a reply; a reply meant for an earlier wait is dropped.
struct HNDelegateCalls::Replies {
    std::mutex mutex;
    std::condition_variable replied;
    unsigned call = 0;
    std::optional<int> result;
    bool stopped = false;
};

HNDelegateCalls::HNDelegateCalls(SyncServerDelegate& delegate)
    : _delegate(delegate), _handOver([] { throw HNServerStopping(); }),
      _replies(std::make_shared<Replies>()) {}

void HNDelegateCalls::connectionReceived() {
    _handOver.performAndWait([&] { _delegate.connectionReceived(); });
}

int HNDelegateCalls::databaseReceived(const std::string& databasePath) {
    unsigned call;
    {
        std::lock_guard lock(_replies->mutex);
        // The new number makes callbacks from earlier questions stale: one that holds 1 is ignored
        // once the count is 2.
        call = ++_replies->call;
        _replies->result.reset();
    }
    // The callback owns a share of the reply state and does not touch this object, so it can be
    // called late.
    SyncServerDelegate::Reply reply = [replies = _replies, call](int result) {
        std::lock_guard lock(replies->mutex);
        // Only the first answer to the current question counts.
        if (replies->call != call || replies->result) return;
        replies->result = result;
        replies->replied.notify_all();
    };
    // The mutex must not be held here: the delegate may reply from within the call, and its
    // callback takes the same mutex.
    _handOver.performAndWait([&] { _delegate.databaseReceived(databasePath, reply); });
    std::unique_lock lock(_replies->mutex);
    _replies->replied.wait(lock, [&] { return _replies->result || _replies->stopped; });
    // An answer that arrived before the stop is still returned.
    if (!_replies->result) throw HNServerStopping();
    return *_replies->result;
}

void HNDelegateCalls::SyncHasCancelled() {
    _handOver.post([delegate = &_delegate] { delegate->SyncHasCancelled(); });
}

void HNDelegateCalls::exchangeEndedEarly(const std::string& reason) {
    _handOver.post([delegate = &_delegate, reason] { delegate->exchangeEndedEarly(reason); });
}

void HNDelegateCalls::staticPortUnavailable(uint16_t port) {
    _handOver.post([delegate = &_delegate, port] { delegate->staticPortUnavailable(port); });
}

void HNDelegateCalls::serviceNotPublished(const std::string& reason) {
    _handOver.post([delegate = &_delegate, reason] { delegate->serviceNotPublished(reason); });
}

void HNDelegateCalls::stop() {
    {
        std::lock_guard lock(_replies->mutex);
        // Set under the mutex, so a waiter cannot test the flag, miss the change and then sleep
        // through the notification.
        _replies->stopped = true;
    }
    _replies->replied.notify_all();
    _handOver.stop();
}
