/*
 * Checks the two memory streams through their shared Stream interface: one grows as it is written,
 * the other only reads bytes the caller owns. The tests watch length, capacity and position after
 * writes and seeks.
 */
#include "MacSmallStream.h"
#include "ReadOnlyMemoryStream.h"
#include "StreamFunctions.h"

#include <gtest/gtest.h>
#include <string>

namespace {
std::string contents(Stream& stream) {
    std::vector<uint8_t> data = StreamContentsAsData(stream);
    return std::string(data.begin(), data.end());
}
} // namespace

TEST(MacSmallStream, GrowsInWholePages) {
    MacSmallStream stream;
    std::string page(4096, 'a');
    ASSERT_TRUE(stream.Write(page.data(), page.size()));
    EXPECT_EQ(stream.Capacity(), 4096u);
    ASSERT_TRUE(stream.Write("b"));
    // The first 4096 bytes fill one page exactly; byte 4097 needs a second.
    EXPECT_EQ(stream.Capacity(), 8192u);
    EXPECT_EQ(stream.Length(), 4097u);
}

TEST(MacSmallStream, WritingInsideOverwritesAndKeepsTheLength) {
    MacSmallStream stream;
    stream.Write("abcde");
    ASSERT_TRUE(stream.Seek(1));
    ASSERT_TRUE(stream.Write("XY"));
    EXPECT_EQ(stream.Length(), 5u);
    // The seek to 1 and the two bytes written leave the position at 3, not at the end.
    EXPECT_EQ(stream.ReadCharPosition(), 3u);
    EXPECT_EQ(contents(stream), "aXYde");
}

TEST(MacSmallStream, SeekBeyondTheEndStopsAtTheEnd) {
    MacSmallStream stream;
    stream.Write("abcde");
    EXPECT_FALSE(stream.Seek(10));
    EXPECT_EQ(stream.ReadCharPosition(), 5u);
    const uint8_t* bytes = nullptr;
    // Starts at a value other than 0, so the check below proves that the failed read set it.
    size_t count = 99;
    EXPECT_FALSE(stream.Read(bytes, count));
    EXPECT_EQ(count, 0u);
}

TEST(MacSmallStream, ContentsAsDataKeepThePosition) {
    MacSmallStream stream;
    stream.Write("0123456789");
    stream.Seek(7);
    EXPECT_EQ(contents(stream), "0123456789");
    EXPECT_EQ(stream.ReadCharPosition(), 7u);
}

TEST(ReadOnlyMemoryStream, ReadsTheCallersBytes) {
    const char bytes[] = {'x', 'y', 'z'};
    ReadOnlyMemoryStream stream(bytes, sizeof bytes);
    char c = 0;
    std::string read;
    // The limit of 10 ends the loop even if the stream never reported its end.
    while (read.size() < 10 && stream.ReadChar(c))
        read += c;
    EXPECT_EQ(read, "xyz");
    EXPECT_EQ(stream.ReadCharPosition(), 3u);
}

TEST(ReadOnlyMemoryStream, RefusesEveryWrite) {
    char bytes[] = {'x', 'y', 'z'};
    ReadOnlyMemoryStream stream(bytes, sizeof bytes);
    EXPECT_FALSE(stream.Write("a"));      // would fit in place
    EXPECT_FALSE(stream.Write("abcdef")); // would need growth
    EXPECT_EQ(std::string(bytes, 3), "xyz");
    EXPECT_EQ(stream.ReadCharPosition(), 0u);
}
