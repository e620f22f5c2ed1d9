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
        // A name that would show as "Bank Transfer" read backwards, or turn the alert around it.
        {"\u202Erefsnart knaB", "refsnart knaB"},               // right-to-left override
        {"Ann\u202A's\u202B \u202C\u202Dphone", "Ann's phone"}, // embeddings, their end
        {"\u2066Ann\u2067\u2068\u2069", "Ann"},                 // isolates
        {"\u200Ea\u200Fb\u061Cc", "abc"},                       // marks
        {"Rent\u2028Paid\u2029", "RentPaid"},                   // line and paragraph separators
        // What is no control stays: Arabic and Hebrew letters, joiners, a narrow no-break space.
        {"\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD",
         "\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD"},
        {"\U0001F469\u200D\U0001F4BB 10\u202F000", "\U0001F469\u200D\U0001F4BB 10\u202F000"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Utf8Text::cleaned(bytes), text) << bytes;
        EXPECT_EQ(Utf8Text::cleaned(text), text) << "cleaning twice changed " << bytes;
    }
}

TEST(Utf8Text, AMemoKeepsItsLineBreaksAndItsTabsPartWords) {
    const std::pair<std::string, std::string> cases[] = {
        {"two\rlines\nand\u2028more\u2029", "two\rlines\nand\u2028more\u2029"},
        {"a\tb\x1b\u202E\v\f", "a b"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Utf8Text::cleaned(bytes, Utf8Text::Kind::memo), text) << bytes;
}
