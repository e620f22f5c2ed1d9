/*
 * Checks that registrations made by several processes at once all end up in the one stored list,
 * by forking children, releasing them together and comparing the list with what they registered.
 */
#include "SyncMergeFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {
using HandheldUsersListTest = SyncMergeFixture;

// Ten processes that register their phones at the same instant, as ten merges do on their first sync.
TEST_F(HandheldUsersListTest, ParallelRegistrationsInSeparateProcessesLoseNoEntry) {
    constexpr int kPhones = 10;
    // Nothing is written to this pipe: read gives 0 only when the parent and all ten children have
    // closed their copies of the write end, so no child registers before the last one is running.
    int barrier[2];
    ASSERT_EQ(::pipe(barrier), 0);
    HandheldUsersList::Users expected;
    std::vector<pid_t> children;
    for (int i = 0; i < kPhones; ++i) {
        std::string name = "Phone " + std::to_string(i), device = "DEV" + std::to_string(i);
        expected[device] = name;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(barrier[1]);
            char byte;
            int released = static_cast<int>(::read(barrier[0], &byte, 1)); // 0 once the parent lets go
            // Both ways out use _exit, so a child does not run the fixture's destructors, which
            // belong to the parent.
            try {
                HandheldUsersList::registerHandheld(name, device);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(released == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(barrier[0]);
    ::close(barrier[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(HandheldUsersList::read(), expected);
}
} // namespace
