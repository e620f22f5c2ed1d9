#pragma once

#include "DesktopDatabaseLock.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// The lock file of the database a writing command works on, held for the run. Its own "locking path"
// lines go to the system log only, so that standard error keeps to the run's errors.
class DriverDatabaseLock {
public:
    explicit DriverDatabaseLock(const std::string& databasePath);
    ~DriverDatabaseLock();
    DriverDatabaseLock(const DriverDatabaseLock&) = delete;
    DriverDatabaseLock& operator=(const DriverDatabaseLock&) = delete;

    bool held() const { return _lock->held(); }

private:
    void quietly(const std::function<void()>& step);

    std::FILE* _quiet;
    std::optional<DesktopDatabaseLock> _lock;
};
