/*
 * Forks a child that creates the lock file, takes its flock and then blocks, so that a test meets
 * a lock owned by a different process. One pipe tells the parent whether the lock was taken,
 * before the constructor returns; closing the other lets the child go.
 */
#pragma once

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Another live process holding the lock's flock, until this object ends.
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::string& lockPath) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            ::alarm(20); // never outlives a hung test
            // O_EXCL demands that the file does not exist yet; otherwise the child reports '0' and
            // the constructor throws.
            int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            (void)!::read(release[0], &ok, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        // Nothing is ever written to this pipe: closing it ends the child's read, and its exit
        // drops the lock.
        _release = release[1];
        char ok = '0';
        bool read = ::read(ready[0], &ok, 1) == 1;
        ::close(ready[0]);
        if (!read || ok != '1') throw std::runtime_error("the holder could not take the lock");
    }
    ~LockHolderProcess() {
        ::close(_release);
        ::waitpid(_pid, nullptr, 0);
    }

private:
    pid_t _pid;
    int _release;
};
