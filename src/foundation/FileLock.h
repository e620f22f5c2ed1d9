#pragma once

#include <string>

// An exclusive advisory lock (flock) on a lock file, held while the object lives, so that processes
// that read, change and rewrite one file take turns. The lock goes with the process, however it ends.
class FileLock {
public:
    // Makes the lock file (0600) when missing and waits for the lock; std::system_error on failure.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int _fd;
};
