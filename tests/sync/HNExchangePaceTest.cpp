/*
 * Checks how much waiting time HNExchangePace still allows after given bytes and waits.
 */
#include "HNExchangePace.h"

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;

TEST(HNExchangePace, AllowsTheGracePlusTheMovedBytesAtTheMinimumRate) {
    struct Case {
        uint64_t moved;
        std::chrono::seconds waited;
        std::chrono::milliseconds left;
    };
    // Twenty times 64 KiB earns 20 s on top of the 60 s grace, so 70 s of waiting leaves 10 s;
    // past 80 s the rest stays at 0 and does not go negative.
    const Case cases[] = {
        {0, 0s, 60000ms},
        {64 * 1024, 0s, 61000ms},
        {64 * 1024 * 20, 70s, 10000ms},
        {64 * 1024 * 20, 80s, 0ms},
        {64 * 1024 * 20, 500s, 0ms},
        {uint64_t(1) << 30, 16000s, 444000ms}, // the largest file: 60 s + 16384 s at 64 KiB/s
    };
    for (const Case& c : cases) {
        HNExchangePace pace({60s, 64 * 1024});
        pace.moved(c.moved);
        pace.waited(c.waited);
        EXPECT_EQ(pace.left(), c.left) << c.moved << " bytes after " << c.waited.count() << " s";
    }
}
} // namespace
