#pragma once

#include "ZuLockFile.h"

#include <string>

// The lock file of a desktop database, held by whoever may put another file in its place (a merge,
// the putting back of its backup) and by the driver's writing commands, so that no rename meets
// another writer of that file. A stale lock is broken; a live one is waited for, up to a bound.
class DesktopDatabaseLock {
public:
    explicit DesktopDatabaseLock(const std::string& databasePath);

    bool held() const { return _lock.lockHeld(); }

private:
    ZuLockFile _lock;
};
