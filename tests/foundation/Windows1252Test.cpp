#include "Windows1252.h"

#include <gtest/gtest.h>

#include <string>

TEST(Windows1252, BytesBecomeTheirCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"A", "A"},
        {std::string(1, '\0'), std::string(1, '\0')},
        {"\x80", "\u20AC"},   // €
        {"\x8A", "\u0160"},   // Š
        {"\x9F", "\u0178"},   // Ÿ
        {"\x81", "\xC2\x81"}, // undefined in the code page: the C1 control of that number
        {"\x9D", "\xC2\x9D"},
        {"\xA0", "\u00A0"},
        {"\xE9", "\u00E9"}, // é
        {"\xFF", "\u00FF"},
        {"Caf\xE9 \x80"
         "5",
         "Caf\u00E9 \u20AC5"},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(Windows1252::toUtf8(bytes), utf8) << bytes;
}

// ASCII is copied in runs read several bytes at a time; a character of the upper half must be found
// at any offset in such a run and the text after it kept.
TEST(Windows1252, FindsAnUpperHalfByteAnywhereInAnAsciiText) {
    const std::string ascii = "0123456789abcdefghij";
    for (size_t at = 0; at <= ascii.size(); ++at) {
        std::string bytes = ascii;
        bytes.insert(at, "\xE9");
        std::string utf8 = ascii;
        utf8.insert(at, "\u00E9");
        EXPECT_EQ(Windows1252::toUtf8(bytes), utf8) << at;
    }
}

TEST(Windows1252, CharactersBecomeTheirBytesOrAQuestionMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"\u20AC", "\x80"},
        {"\u0178", "\x9F"},
        {"\u2122", "\x99"},
        {"\xC2\x8D", "\x8D"},
        {"Z\u00FCrich", "Z\xFCrich"},
        {"\xC2\x80", "?"},      // U+0080: 0x80 is the euro sign here
        {"\u0100", "?"},        // Ā, not in the code page
        {"\u65E5\u672C", "??"}, // one '?' per character, not per byte
        {"\U0001F600!", "?!"},  // four-byte sequence
        {"\xFF", "?"},          // never valid in UTF-8
        {"\xE2\x82", "??"},     // cut short
        {"\xE2\x82"
         "A",
         "??A"},                      // cut short, then text
        {"\xC0\xAF", "??"},           // overlong '/'
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
    };
    for (const auto& [utf8, bytes] : cases)
        EXPECT_EQ(Windows1252::fromUtf8(utf8), bytes) << utf8;
}

TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Windows1252::fromUtf8(Windows1252::toUtf8(all)), all);
}
