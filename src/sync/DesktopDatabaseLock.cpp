/*
 * Tries for a database's lock every 50 milliseconds for up to five seconds; the constructor
 * returns either way, so callers must check held().
 */
#include "DesktopDatabaseLock.h"

#include <chrono>
#include <thread>

namespace {
// As long as SQLite waits for another writer.
constexpr std::chrono::seconds kLongestWait(5);
constexpr std::chrono::milliseconds kRetryInterval(50);
} // namespace

DesktopDatabaseLock::DesktopDatabaseLock(const std::string& databasePath)
    : _lock(FKLockFileForPath(databasePath)) {
    auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!_lock.tryLock() && std::chrono::steady_clock::now() < deadline) {
        // Breaking a stale lock does not take it, and another process may get in first.
        if (_lock.breakLock() && _lock.tryLock()) return;
        std::this_thread::sleep_for(kRetryInterval);
    }
}
