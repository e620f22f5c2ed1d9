#include "FKLockPolicy.h"
#include "FKConduitPing.h"
#include "InternalInconsistencyException.h"
#include "ScratchFolder.h"
#include "ZuLockFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class FakeConduit : public FKConduitPing {
public:
    explicit FakeConduit(bool running) : _running(running) {}
    bool conduitIsRunning() override {
        ++pings;
        return _running;
    }
    int pings = 0;

private:
    bool _running;
};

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
            int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            (void)!::read(release[0], &ok, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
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

enum class Holder { None, StaleFile, LiveProcess };

struct Case {
    const char* name;
    Holder holder;
    bool conduitRunning;
    FKLockPolicy::Outcome expected;
    int pings;
};

class FKLockPolicyTest : public ::testing::TestWithParam<Case> {};

TEST_P(FKLockPolicyTest, TakesBreaksOrWaits) {
    const Case& c = GetParam();
    ScratchFolder folder;
    std::string lockPath = folder.file("Ann.fkdatabase.lock");
    if (c.holder == Holder::StaleFile) folder.write("Ann.fkdatabase.lock", "");
    std::optional<LockHolderProcess> holder;
    if (c.holder == Holder::LiveProcess) holder.emplace(lockPath);

    ZuLockFile lock(lockPath);
    FakeConduit conduit(c.conduitRunning);
    FKLockPolicy policy(conduit);
    EXPECT_EQ(policy.attempt(lock), c.expected);
    EXPECT_EQ(lock.lockHeld(), c.expected == FKLockPolicy::Outcome::Held);
    EXPECT_EQ(conduit.pings, c.pings);
}

INSTANTIATE_TEST_SUITE_P(Cases, FKLockPolicyTest,
                         ::testing::Values(Case{"NoLockFile", Holder::None, true, FKLockPolicy::Outcome::Held,
                                                0},
                                           Case{"StaleLockWithTheConduitRunning", Holder::StaleFile, true,
                                                FKLockPolicy::Outcome::Held, 0},
                                           Case{"StaleLockWithoutConduit", Holder::StaleFile, false,
                                                FKLockPolicy::Outcome::Held, 0},
                                           Case{"LiveHolderAndTheConduitAnswers", Holder::LiveProcess, true,
                                                FKLockPolicy::Outcome::WaitForConduit, 1},
                                           Case{"LiveHolderAndNoConduit", Holder::LiveProcess, false,
                                                FKLockPolicy::Outcome::HeldByOtherProgram, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FKLockPolicy, ALockThatCannotBeMadeIsAnInternalError) {
    ScratchFolder folder;
    ZuLockFile lock(folder.file("missing/Ann.fkdatabase.lock"));
    FakeConduit conduit(true);
    FKLockPolicy policy(conduit);
    try {
        policy.attempt(lock);
        FAIL() << "no error";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "failed to lock database after breaking lock");
    }
    EXPECT_EQ(conduit.pings, 0);
}

// Waiting ends once the holder has gone, the flock with it.
TEST(FKLockPolicy, ALaterTryTakesTheLockItsHolderLeftBehind) {
    ScratchFolder folder;
    std::string lockPath = folder.file("Ann.fkdatabase.lock");
    auto holder = std::make_unique<LockHolderProcess>(lockPath);
    ZuLockFile lock(lockPath);
    FakeConduit conduit(true);
    FKLockPolicy policy(conduit);
    ASSERT_EQ(policy.attempt(lock), FKLockPolicy::Outcome::WaitForConduit);
    holder.reset(); // its lock file stays, stale
    EXPECT_EQ(policy.attempt(lock), FKLockPolicy::Outcome::Held);
    EXPECT_TRUE(lock.lockHeld());
}
} // namespace
