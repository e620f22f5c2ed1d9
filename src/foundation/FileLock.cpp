/*
 * Holds an exclusive flock from construction to destruction, blocking until it is granted.
 */
#include "FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

FileLock::FileLock(const std::string& path) : _fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (_fd < 0) throw std::system_error(errno, std::generic_category(), "opening " + path);
    while (::flock(_fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here, after errno is saved.
        int error = errno;
        ::close(_fd);
        throw std::system_error(error, std::generic_category(), "locking " + path);
    }
}

FileLock::~FileLock() {
    ::close(_fd);
}
