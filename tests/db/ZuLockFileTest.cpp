/*
 * Checks the lock file beside a database, within one process and between two. LockHolder forks a
 * second process that takes the same lock, because a lock counts as held or stale depending on
 * whether its holder is alive. Parent and child talk through two pipes in messages of one byte:
 * the child reports whether it got the lock, waits for a command and answers it.
 */
#include "ZuLockFile.h"
#include "LogCapture.h"
#include "ScratchFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Another process that takes the lock and keeps it until told to unlock, or until it is killed.
class LockHolder {
public:
    // Returns after the child's first reply or a timeout, so held() is settled once the object
    // exists.
    explicit LockHolder(const std::string& lockPath) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        _pid = ::fork();
        // Both sides close the pipe ends they do not use. A child that kept the writing end of its
        // own command pipe would never see end of file, and the destructor would wait for it
        // forever.
        if (_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            runChild(lockPath, toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        _toChild = toChild[1];
        _fromChild = fromChild[0];
        _held = readReply() == 'h';
    }
    ~LockHolder() {
        ::close(_toChild); // a child still waiting ends on end of file
        ::close(_fromChild);
        if (_pid > 0) ::waitpid(_pid, nullptr, 0);
    }

    bool held() const { return _held; }
    // Asks the holder to unlock and waits for it to answer.
    bool unlock() {
        char command = 'u';
        return ::write(_toChild, &command, 1) == 1 && readReply() == 'u';
    }
    void kill() {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        // The child has been waited for, so the destructor must not do it again: waitpid with -1
        // would wait for any child.
        _pid = -1;
    }

private:
    [[noreturn]] static void runChild(const std::string& lockPath, int commands, int replies) {
        ZuLockFile lock(lockPath);
        char reply = lock.lockHeld() ? 'h' : 'n';
        (void)!::write(replies, &reply, 1);
        char command = 0;
        if (::read(commands, &command, 1) == 1 && command == 'u') {
            lock.unlock();
            reply = 'u';
            (void)!::write(replies, &reply, 1);
        }
        ::_exit(0); // no destructors: a killed or ended holder leaves its file behind
    }
    // Waits at most ten seconds. A timeout or a closed pipe gives 0, which equals neither 'h' nor
    // 'u', so callers take it as a refusal.
    char readReply() {
        pollfd ready{_fromChild, POLLIN, 0};
        char reply = 0;
        if (::poll(&ready, 1, 10000) == 1) (void)!::read(_fromChild, &reply, 1);
        return reply;
    }

    pid_t _pid = -1;
    int _toChild = -1;
    int _fromChild = -1;
    bool _held = false;
};

class ZuLockFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string lockPath = FKLockFileForPath(folder.file("Standalone.fkdatabase"));
};

TEST_F(ZuLockFileTest, TheLockPathIsTheDatabasePathWithLockAppended) {
    EXPECT_EQ(FKLockFileForPath("/home/u/Documents/Fenmark Desktop/Standalone.fkdatabase"),
              "/home/u/Documents/Fenmark Desktop/Standalone.fkdatabase.lock");
}

// The lock's trace reaches the terminal only with debug output on.
TEST_F(ZuLockFileTest, TakenWhenNothingIsThereAndRemovedOnUnlock) {
    for (bool debug : {false, true}) {
        setDebugOutput(debug);
        LogCapture log;
        {
            ZuLockFile lock(lockPath);
            EXPECT_TRUE(lock.lockHeld());
            EXPECT_TRUE(fs::exists(lockPath));
            // The temporary is a second lock object in the same process. Neither its attempt nor
            // its destruction may remove the file.
            EXPECT_FALSE(ZuLockFile(lockPath).breakLock()) << "our own live lock is not stale";
            EXPECT_TRUE(fs::exists(lockPath));
        }
        EXPECT_FALSE(fs::exists(lockPath));
        EXPECT_EQ(log.text(),
                  debug ? "locking path " + lockPath + "\nunlocking path " + lockPath + "\n" : "");
    }
    setDebugOutput(false);
}

TEST_F(ZuLockFileTest, AFileWeDidNotCreateIsNotOursHoweverFreshAndStaysOnUnlock) {
    // An empty file that no process has locked: taking the lock fails because the file exists, yet
    // breaking it succeeds.
    folder.write(fs::path(lockPath).filename().string(), "");
    ZuLockFile lock(lockPath);
    EXPECT_FALSE(lock.lockHeld());
    EXPECT_FALSE(lock.tryLock());
    lock.unlock();
    EXPECT_TRUE(fs::exists(lockPath));
    EXPECT_TRUE(lock.breakLock()) << "nobody holds it";
    EXPECT_FALSE(fs::exists(lockPath));
    // breakLock just clears the way; the lock is not ours until tryLock has created the file.
    EXPECT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.lockHeld());
}

TEST_F(ZuLockFileTest, RefusedWhileAnotherProcessHoldsItAndFreeAfterItUnlocks) {
    LockHolder holder(lockPath);
    ASSERT_TRUE(holder.held());
    ZuLockFile lock(lockPath);
    EXPECT_FALSE(lock.lockHeld());
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.breakLock());
    EXPECT_TRUE(fs::exists(lockPath));

    ASSERT_TRUE(holder.unlock());
    EXPECT_FALSE(fs::exists(lockPath));
    EXPECT_TRUE(lock.tryLock());
}

TEST_F(ZuLockFileTest, StaleOnceItsHolderHasDied) {
    LockHolder holder(lockPath);
    ASSERT_TRUE(holder.held());
    // SIGKILL gives the child no chance to clean up, so the file outlives its holder.
    holder.kill();
    ASSERT_TRUE(fs::exists(lockPath));

    ZuLockFile lock(lockPath);
    EXPECT_FALSE(lock.lockHeld());
    EXPECT_TRUE(lock.breakLock());
    EXPECT_TRUE(lock.tryLock());
    // After the takeover the lock counts as live again, and another process is refused.
    LockHolder second(lockPath);
    EXPECT_FALSE(second.held());
}
} // namespace
