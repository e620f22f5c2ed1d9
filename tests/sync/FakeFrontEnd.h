#pragma once

#include "MainThread.h"
#include "SyncServerDelegate.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Stands in for the sync front end: notes each call, keeps the database it was given, and leaves
// `mergedDatabase` in its place as a merge would.
class FakeFrontEnd : public SyncServerDelegate {
public:
    int result = 0;
    std::string mergedDatabase = "merged";

    std::vector<std::string> calls;
    std::string receivedDatabase;
    bool everOffMainThread = false;

    void connectionReceived() override { note("connectionReceived"); }

    void databaseReceived(const std::string& databasePath, Reply reply) override {
        note("databaseReceived");
        std::ifstream in(databasePath, std::ios::binary);
        receivedDatabase.assign(std::istreambuf_iterator<char>(in), {});
        std::ofstream(databasePath, std::ios::binary | std::ios::trunc) << mergedDatabase;
        reply(result);
    }

    void SyncHasCancelled() override { note("SyncHasCancelled"); }
    void exchangeEndedEarly(const std::string&) override { note("exchangeEndedEarly"); }
    void staticPortUnavailable(uint16_t) override { note("staticPortUnavailable"); }
    void serviceNotPublished(const std::string&) override { note("serviceNotPublished"); }

private:
    void note(const char* call) {
        if (!MainThread::instance().isMainThread()) everOffMainThread = true;
        calls.push_back(call);
    }
};
