/*
 * Tests what one attempt on a database lock leads to: the lock is held, the caller should wait for
 * the conduit, or another program has it. Real lock files and a real second process supply the
 * situations, and a fake conduit gives a fixed answer and counts how often it is asked. The count
 * matters as much as the outcome, because the conduit may be asked only when a live process holds
 * the lock.
 */
#include "FKLockPolicy.h"
#include "FKConduitPing.h"
#include "InternalInconsistencyException.h"
#include "LockHolderProcess.h"
#include "ScratchFolder.h"
#include "ZuLockFile.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {
class FakeConduit : public FKConduitPing {
public:
    explicit FakeConduit(bool running) : _running(running) {}
    bool conduitIsRunning() override {
        // Counted on every call, so a needless question shows up even when the outcome is right.
        ++pings;
        return _running;
    }
    int pings = 0;

private:
    bool _running;
};

// StaleFile is a lock file that no process has locked; LiveProcess is one that a second process is
// holding.
enum class Holder { None, StaleFile, LiveProcess };

struct Case {
    const char* name;
    Holder holder;
    bool conduitRunning;
    FKLockPolicy::Outcome expected;
    // How often the conduit must have been asked: 1 with a live holder, otherwise 0.
    int pings;
};

class FKLockPolicyTest : public ::testing::TestWithParam<Case> {};

TEST_P(FKLockPolicyTest, TakesBreaksOrWaits) {
    const Case& c = GetParam();
    ScratchFolder folder;
    std::string lockPath = folder.file("Ann.fkdatabase.lock");
    if (c.holder == Holder::StaleFile) folder.write("Ann.fkdatabase.lock", "");
    // Optional, so the process exists only in the cases that need it, yet stays alive until the
    // end of the test.
    std::optional<LockHolderProcess> holder;
    if (c.holder == Holder::LiveProcess) holder.emplace(lockPath);

    ZuLockFile lock(lockPath);
    FakeConduit conduit(c.conduitRunning);
    FKLockPolicy policy(conduit);
    EXPECT_EQ(policy.attempt(lock), c.expected);
    // The lock itself must agree with the outcome: waiting or being refused may not leave it held.
    EXPECT_EQ(lock.lockHeld(), c.expected == FKLockPolicy::Outcome::Held);
    EXPECT_EQ(conduit.pings, c.pings);
}

// The case name becomes the test's suffix, so it must be unique and free of spaces.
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
    // The folder "missing" does not exist, so no lock file can be created. There is no holder to
    // wait for, so the policy throws, and without asking the conduit.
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
    // Kept by pointer so that the test can end the process halfway through.
    auto holder = std::make_unique<LockHolderProcess>(lockPath);
    ZuLockFile lock(lockPath);
    FakeConduit conduit(true);
    FKLockPolicy policy(conduit);
    ASSERT_EQ(policy.attempt(lock), FKLockPolicy::Outcome::WaitForConduit);
    // The same lock object is tried again, so a failed attempt must leave it usable. The conduit
    // still answers, but with the holder gone that no longer matters.
    holder.reset(); // its lock file stays, stale
    EXPECT_EQ(policy.attempt(lock), FKLockPolicy::Outcome::Held);
    EXPECT_TRUE(lock.lockHeld());
}
} // namespace
