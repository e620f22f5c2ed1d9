#pragma once

#include "SyncServerDelegate.h"

#include <cstdio>

// Passes the server's calls on to the front end and writes a line per step of each exchange, so that
// whoever runs the server without windows can follow the phones that come and go.
class SyncExchangeLog : public SyncServerDelegate {
public:
    SyncExchangeLog(SyncServerDelegate& frontEnd, std::FILE* output) : _frontEnd(frontEnd), _output(output) {}

    void connectionReceived() override;
    void databaseReceived(const std::string& databasePath, Reply reply) override;
    void SyncHasCancelled() override;
    void exchangeEndedEarly(const std::string& reason) override;
    void staticPortUnavailable(uint16_t port) override;
    void serviceNotPublished(const std::string& reason) override;

    // What a result code of the front end means, for the log.
    static const char* describe(int result);

private:
    SyncServerDelegate& _frontEnd;
    std::FILE* _output;
};
