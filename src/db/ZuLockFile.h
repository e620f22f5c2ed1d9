#pragma once

#include <string>

// Marks a database file as in use, against the handheld conduit, a separate process working on the
// same file. The lock is a file that its taker creates (atomically) and holds an flock on for as long
// as it keeps the lock; a lock file that no live process holds is stale and may be broken.
class ZuLockFile {
public:
    // Takes the lock when nothing is at `lockPath`.
    explicit ZuLockFile(std::string lockPath);
    // unlock()
    ~ZuLockFile();
    ZuLockFile(const ZuLockFile&) = delete;
    ZuLockFile& operator=(const ZuLockFile&) = delete;

    // This object took the lock and holds it.
    bool lockHeld() const { return _fd >= 0; }
    // Takes the lock when nothing is at the path; true when held afterwards.
    bool tryLock();
    // Removes the lock file when this object holds the lock; otherwise does nothing.
    void unlock();
    // Removes a stale lock file, one whose flock no live process holds. True when it removed one or
    // found none; false when a live process (this one included) holds the lock.
    bool breakLock();

private:
    bool take();

    std::string _lockPath;
    int _fd = -1;
};

// The lock path of a database: its path with ".lock" appended.
std::string FKLockFileForPath(const std::string& databasePath);
