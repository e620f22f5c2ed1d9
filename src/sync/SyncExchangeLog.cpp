#include "SyncExchangeLog.h"

#include "FKiPhoneSyncController.h"
#include "SyncLogicClass.h"

void SyncExchangeLog::connectionReceived() {
    std::fprintf(_output, "sync: a phone connected\n");
    _frontEnd.connectionReceived();
}

int SyncExchangeLog::databaseReceived(const std::string& databasePath) {
    int result = _frontEnd.databaseReceived(databasePath);
    std::fprintf(_output, "sync: result %d (%s)\n", result, describe(result));
    return result;
}

void SyncExchangeLog::SyncHasCancelled() {
    std::fprintf(_output, "sync: the phone cancelled\n");
    _frontEnd.SyncHasCancelled();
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
        return "not a database";
    case FKiPhoneSyncController::kDeviceRefused:
        return "new device refused";
    default:
        return "ended without a merge";
    }
}
