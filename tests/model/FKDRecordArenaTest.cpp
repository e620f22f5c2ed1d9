#include "FKDRecordArena.h"

#include "InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {
struct Block {
    std::byte* start;
    size_t size;
};

bool overlap(const Block& a, const Block& b) {
    return a.start < b.start + b.size && b.start < a.start + a.size;
}
} // namespace

// Blocks of several sizes, more than a chunk holds, lie apart, aligned for pointers, and keep what was
// written into them.
TEST(FKDRecordArenaTest, BlocksOfSeveralChunksLieApartAndKeepTheirBytes) {
    FKDRecordArena arena;
    std::vector<Block> blocks;
    size_t taken = 0;
    for (int i = 0; taken < 3 * FKDRecordArena::kChunkSize; ++i) {
        size_t size = i % 3 == 0 ? 273 : i % 3 == 1 ? 96 : 9;
        auto* start = static_cast<std::byte*>(arena.take(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(start) % alignof(void*), 0u);
        std::memset(start, i & 0xff, size);
        blocks.push_back({start, size});
        taken += size;
    }
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    for (size_t i = 1; i < blocks.size(); ++i)
        ASSERT_FALSE(overlap(blocks[i - 1], blocks[i]));
    for (const Block& block : blocks)
        EXPECT_TRUE(std::all_of(block.start, block.start + block.size,
                                [&](std::byte b) { return b == block.start[0]; }));
}

// A block let go is taken again by the next block of its size, never by one of another size.
TEST(FKDRecordArenaTest, ABlockLetGoServesTheNextOfItsSizeOnly) {
    FKDRecordArena arena;
    void* record = arena.take(280);
    void* split = arena.take(200);
    arena.give(record, 280);
    void* other = arena.take(200);
    EXPECT_NE(other, record);
    EXPECT_EQ(arena.take(280), record);
    arena.give(split, 200);
    arena.give(other, 200);
    void* again = arena.take(200);
    EXPECT_TRUE(again == split || again == other);
}

// When a file closes every block is let go; the next file's records are laid out from the first chunk
// again, in the order they are made, not in the order the last ones went.
TEST(FKDRecordArenaTest, OnceEveryBlockIsLetGoTheChunksFillInOrderAgain) {
    FKDRecordArena arena;
    std::vector<void*> first;
    for (size_t taken = 0; taken < 2 * FKDRecordArena::kChunkSize; taken += 280)
        first.push_back(arena.take(280));
    for (void* block : first)
        arena.give(block, 280);
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(arena.take(280), first[i]) << i;
}

TEST(FKDRecordArenaTest, RefusesABlockLargerThanAQuarterChunk) {
    FKDRecordArena arena;
    EXPECT_THROW(arena.take(FKDRecordArena::kChunkSize / 4 + 1), InternalInconsistencyException);
}

// Records are made and let go on the sync and import threads too: no block is handed to two of them.
TEST(FKDRecordArenaTest, ThreadsNeverShareABlock) {
    FKDRecordArena arena;
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::vector<void*>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                void* block = arena.take(64);
                std::memset(block, t, 64);
                if (i % 2)
                    arena.give(block, 64);
                else
                    kept[t].push_back(block);
            }
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<void*> all;
    for (int t = 0; t < kThreads; ++t)
        for (void* block : kept[t]) {
            EXPECT_EQ(*static_cast<unsigned char*>(block), t);
            all.push_back(block);
        }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

// Once a file is open the room after its last record goes back to the system: the records keep their
// bytes, and blocks taken there later, and in chunks filled again after every block went, are whole.
TEST(FKDRecordArenaTest, RoomGivenBackLeavesTheBlocksTakenAndServesTheNextOnes) {
    FKDRecordArena arena;
    std::vector<void*> first;
    for (size_t taken = 0; taken < FKDRecordArena::kChunkSize + 4096; taken += 280) {
        first.push_back(arena.take(280));
        std::memset(first.back(), 0x5a, 280);
    }
    arena.releaseUnused();
    for (void* block : first)
        ASSERT_EQ(static_cast<unsigned char*>(block)[279], 0x5a);
    void* next = arena.take(280);
    std::memset(next, 0x33, 280);
    EXPECT_EQ(static_cast<unsigned char*>(next)[0], 0x33);
    for (void* block : first)
        arena.give(block, 280);
    arena.give(next, 280);
    arena.releaseUnused();
    for (size_t i = 0; i < first.size(); ++i) {
        auto* block = static_cast<unsigned char*>(arena.take(280));
        ASSERT_EQ(block, first[i]) << i;
        std::memset(block, 0x11, 280);
    }
    EXPECT_EQ(static_cast<unsigned char*>(first.back())[0], 0x11);
}

// The chunks filled ahead on another thread are those the next blocks come from, and filling them
// changes none of the bytes written there meanwhile.
TEST(FKDRecordArenaTest, PagesFilledAheadKeepTheBytesWrittenMeanwhile) {
    FKDRecordArena arena;
    constexpr size_t kSize = 280;
    constexpr size_t kBytes = 6 * FKDRecordArena::kChunkSize;
    std::vector<unsigned char*> blocks;
    {
        std::jthread filling = arena.fillAhead(kBytes);
        for (size_t taken = 0; taken + kSize <= kBytes; taken += kSize) {
            blocks.push_back(static_cast<unsigned char*>(arena.take(kSize)));
            std::memset(blocks.back(), static_cast<int>(blocks.size() % 251), kSize);
        }
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        auto expected = static_cast<unsigned char>((i + 1) % 251);
        ASSERT_EQ(blocks[i][0], expected) << i;
        ASSERT_EQ(blocks[i][kSize - 1], expected) << i;
    }
}
