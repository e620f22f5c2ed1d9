/*
 * Takes and releases the database's lock with the log output sent to /dev/null, and puts it back
 * to standard error after each step.
 */
#include "DriverDatabaseLock.h"

#include "Log.h"

DriverDatabaseLock::DriverDatabaseLock(const std::string& databasePath)
    : _quiet(std::fopen("/dev/null", "w")) {
    quietly([&] { _lock.emplace(databasePath); });
}

DriverDatabaseLock::~DriverDatabaseLock() {
    quietly([&] { _lock.reset(); });
    if (_quiet) std::fclose(_quiet);
}

void DriverDatabaseLock::quietly(const std::function<void()>& step) {
    setLogOutput(_quiet ? _quiet : stderr);
    step();
    setLogOutput(stderr);
}
