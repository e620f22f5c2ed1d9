/*
 * Stands between the sync server and the front end: each call writes its line first and is then
 * passed on unchanged. The outcome of a merge is known only when the front end replies, so
 * databaseReceived() wraps the reply to log the result on its way back. Front end and output are
 * borrowed and must outlive their use here.
 */
#include "SyncExchangeLog.h"

#include "FKiPhoneSyncController.h"
#include "SyncLogicClass.h"

void SyncExchangeLog::connectionReceived() {
    std::fprintf(_output, "sync: a phone connected\n");
    _frontEnd.connectionReceived();
}

void SyncExchangeLog::databaseReceived(const std::string& databasePath, Reply reply) {
    // The lambda holds the output and the reply themselves, not this object, so a late answer does
    // not depend on the log still existing; the output must still be open then.
    _frontEnd.databaseReceived(databasePath, [output = _output, reply = std::move(reply)](int result) {
        std::fprintf(output, "sync: result %d (%s)\n", result, describe(result));
        reply(result);
    });
}

void SyncExchangeLog::SyncHasCancelled() {
    std::fprintf(_output, "sync: the phone cancelled\n");
    _frontEnd.SyncHasCancelled();
}

void SyncExchangeLog::exchangeEndedEarly(const std::string& reason) {
    std::fprintf(_output, "sync: ended early (%s)\n", reason.c_str());
    _frontEnd.exchangeEndedEarly(reason);
}

void SyncExchangeLog::staticPortUnavailable(uint16_t port) {
    std::fprintf(_output, "sync: port %u cannot be used\n", unsigned(port));
    _frontEnd.staticPortUnavailable(port);
}

void SyncExchangeLog::serviceNotPublished(const std::string& reason) {
    std::fprintf(_output, "sync: not published (%s)\n", reason.c_str());
    _frontEnd.serviceNotPublished(reason);
}

const char* SyncExchangeLog::describe(int result) {
    switch (result) {
    case SyncLogicClass::kMerged:
        return "merged";
    case SyncLogicClass::kDesktopCreated:
        return "desktop database made from the handheld's";
    case SyncLogicClass::kPasswordsDiffer:
        return "the passwords differ";
    case FKiPhoneSyncController::kNotADatabase:
        return "refused, or not a database";
    default:
        return "ended without a merge";
    }
}
