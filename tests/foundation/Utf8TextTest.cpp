#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Text, CleaningReplacesInvalidBytesAndDropsControlCharacters) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"Ann's iPhone", "Ann's iPhone"},
        {"Zo\u00EB \u20AC \U0001F600", "Zo\u00EB \u20AC \U0001F600"},
        {"\xff\xfe", "\uFFFD\uFFFD"},
        {"Ann\0x"s, "Annx"},
        {"a\tb\r\n\x7f"
         "c",
         "abc"},
        {"\xc2\x85\xc2\x9f"
         "d",
         "d"},                                            // C1 controls
        {"\xc0\xaf", "\uFFFD\uFFFD"},                     // overlong '/'
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xe2\x82", "\uFFFD\uFFFD"},                     // cut short
        {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Utf8Text::cleaned(bytes), text) << bytes;
        EXPECT_EQ(Utf8Text::cleaned(text), text) << "cleaning twice changed " << bytes;
    }
}
