#include "HNDelegateCalls.h"

#include "HNServerStopping.h"

HNDelegateCalls::HNDelegateCalls(SyncServerDelegate& delegate)
    : _delegate(delegate), _handOver([] { throw HNServerStopping(); }) {}

void HNDelegateCalls::connectionReceived() {
    _handOver.performAndWait([&] { _delegate.connectionReceived(); });
}

int HNDelegateCalls::databaseReceived(const std::string& databasePath) {
    int result = 0;
    _handOver.performAndWait([&] { result = _delegate.databaseReceived(databasePath); });
    return result;
}

void HNDelegateCalls::SyncHasCancelled() {
    _handOver.post([delegate = &_delegate] { delegate->SyncHasCancelled(); });
}

void HNDelegateCalls::stop() {
    _handOver.stop();
}
