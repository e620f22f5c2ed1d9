#pragma once

#include "MainThreadHandOver.h"
#include "SyncServerDelegate.h"

#include <memory>
#include <string>

// Runs the delegate's operations on the main thread for the server's threads. Unlike a plain
// MainThread::performAndWait, a wait ends when the server stops, even when the main thread is the one
// stopping it; an operation that has not started by then never runs.
class HNDelegateCalls {
public:
    explicit HNDelegateCalls(SyncServerDelegate& delegate);

    void connectionReceived();
    // Waits for the delegate's reply, which may come after the call has returned.
    int databaseReceived(const std::string& databasePath);
    void SyncHasCancelled();
    void exchangeEndedEarly(const std::string& reason);
    void staticPortUnavailable(uint16_t port);
    void serviceNotPublished(const std::string& reason);
    // Ends every wait (which throws HNServerStopping) and drops every operation not yet started; returns once
    // none is running.
    void stop();

private:
    struct Replies;

    SyncServerDelegate& _delegate;
    MainThreadHandOver _handOver;
    // Shared with the reply callbacks, which may outlive this object in a view's open question.
    std::shared_ptr<Replies> _replies;
};
