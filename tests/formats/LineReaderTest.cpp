/*
 * Feeds whole texts to CImporterExporter::GetNextLine and compares the lines that come back.
 */
#include "CImporterExporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Lines(const std::string& data) {
    std::vector<std::string> lines;
    std::string line;
    // Each call continues at the cursor the last one returned. An empty line means the end of the
    // data, which works only because the reader passes over empty lines itself.
    for (const char* cursor = CImporterExporter::GetNextLine(data.c_str(), line); !line.empty();
         cursor = CImporterExporter::GetNextLine(cursor, line)) {
        lines.push_back(line);
    }
    return lines;
}

using LineList = std::vector<std::string>;

TEST(LineReader, SplitsTrimsAndSkipsEmptyLines) {
    // A line of blanks alone comes back untrimmed, so it is not mistaken for the end.
    const std::pair<std::string, LineList> cases[] = {
        {"PLonger\nP", {"PLonger", "P"}},
        {"A\r\n\r\nB\r\n", {"A", "B"}},
        {"A\n\rB\r\rC\n\nD", {"A", "B", "C", "D"}},
        {"A\n\n\n\nB", {"A", "B"}},
        {"  PFoo  \n\tT1\t", {"PFoo", "T1"}},
        {"A\n   \nB", {"A", "   ", "B"}},
        {"\n\r\n", {}},
        {"", {}},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(Lines(data), expected) << data;
}

TEST(LineReader, KeepsTheFirst256CharactersOfALongLine) {
    std::string ascii(300, 'a');
    EXPECT_EQ(Lines(ascii + "\nB"), (LineList{std::string(256, 'a'), "B"}));
    // Each é takes two bytes, so 256 characters are 512 bytes.
    std::string accented;
    for (int i = 0; i < 300; ++i)
        accented += "\xC3\xA9"; // é
    LineList lines = Lines(accented + "\r\nB");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], accented.substr(0, 512));
}
} // namespace
