/*
 * Checks how inPieces cuts a range into half-open pieces, calls a function on each in parallel and
 * returns the results in the order of the pieces. The last piece runs on the calling thread.
 */
#include "InPieces.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace {
using Pieces = std::vector<std::pair<size_t, size_t>>;

Pieces piecesOf(size_t size, size_t smallest) {
    return inPieces(size, smallest, [](size_t begin, size_t end) { return std::pair(begin, end); });
}

// The pieces follow each other over the whole range, none smaller than asked unless it is the only one,
// and at most one a core.
TEST(InPiecesTest, PiecesCoverTheRangeInOrder) {
    // hardware_concurrency may return 0 when the count is unknown.
    size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // An empty range still gives one piece. With a smallest size of 10, 19 cannot be split but 20
    // can.
    const std::pair<size_t, size_t> cases[] = {{0, 10},  {5, 10},      {19, 10},
                                               {20, 10}, {1000003, 1}, {100000, 8192}};
    for (auto [size, smallest] : cases) {
        Pieces pieces = piecesOf(size, smallest);
        ASSERT_FALSE(pieces.empty());
        // The number of pieces is capped at 8 even with more cores.
        EXPECT_LE(pieces.size(), std::min<size_t>(cores, 8)) << size;
        size_t next = 0;
        for (auto [begin, end] : pieces) {
            EXPECT_EQ(begin, next) << size;
            EXPECT_TRUE(pieces.size() == 1 || end - begin >= smallest) << size;
            next = end;
        }
        EXPECT_EQ(next, size);
    }
    EXPECT_EQ(piecesOf(20, 10).size(), cores > 1 ? 2u : 1u);
}

TEST(InPiecesTest, PiecesRunOnThreadsOfTheirOwnButTheLast) {
    auto threads = inPieces(100, 10, [](size_t, size_t) { return std::this_thread::get_id(); });
    EXPECT_EQ(threads.back(), std::this_thread::get_id());
    // Leaves out the last piece; with a single piece there is nothing to compare.
    for (size_t i = 0; i + 1 < threads.size(); ++i)
        EXPECT_NE(threads[i], std::this_thread::get_id());
}
} // namespace
