#include "ZuLockFile.h"

#include "Log.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether `fd` is the file now at `path`, and not one that was broken and replaced meanwhile.
bool isFileAtPath(int fd, const std::string& path) {
    struct stat opened {};
    struct stat atPath {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &atPath) == 0 &&
           opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}
} // namespace

ZuLockFile::ZuLockFile(std::string lockPath) : _lockPath(std::move(lockPath)) {
    tryLock();
}

ZuLockFile::~ZuLockFile() {
    unlock();
}

bool ZuLockFile::tryLock() {
    if (lockHeld()) return true;
    if (!take()) return false;
    logDebug(fmt::format("locking path {}", _lockPath));
    return true;
}

bool ZuLockFile::take() {
    int fd = ::open(_lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Between the creation and the flock a breaker may take the new file for a stale one; then the
    // breaker removes it and the lock is not ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !isFileAtPath(fd, _lockPath)) {
        ::close(fd);
        return false;
    }
    _fd = fd;
    return true;
}

void ZuLockFile::unlock() {
    if (!lockHeld()) return;
    logDebug(fmt::format("unlocking path {}", _lockPath));
    if (isFileAtPath(_fd, _lockPath)) ::unlink(_lockPath.c_str());
    ::close(_fd);
    _fd = -1;
}

bool ZuLockFile::breakLock() {
    int fd = ::open(_lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    // Only a file whose flock nobody holds is stale; removing it under the flock keeps a new taker,
    // who must hold the flock of the file at the path, from losing a fresh lock.
    bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isFileAtPath(fd, _lockPath);
    if (stale) ::unlink(_lockPath.c_str());
    ::close(fd);
    return stale;
}

std::string FKLockFileForPath(const std::string& databasePath) {
    return databasePath + ".lock";
}
