/*
 * Checks the conversion between record dates, which are seconds counted from 1904-01-01, and text
 * in the six date formats numbered 0 to 5. Writing and reading are first tested apart against
 * fixed values, then together by reading back what was written. Reading reports success in its
 * result and gives the date through a reference.
 */
#include "DateText.h"
#include "RecordSummary.h"

#include <gtest/gtest.h>

namespace {
TEST(DateText, WritesEachDateFormat) {
    // The index is the format number. Formats 0, 2 and 4 write two-digit years, 1, 3 and 5 full
    // ones.
    const char* const expected[] = {"3/7/09", "3/7/2009", "7/3/09", "7/3/2009", "09/3/7", "2009/3/7"};
    for (int format = 0; format < 6; ++format) {
        EXPECT_EQ(WriteDateText(Day(2009, 3, 7), format), expected[format]) << format;
    }
    // 86399 is the last second of the day, so the time must not push the date to the next one.
    EXPECT_EQ(WriteDateText(Day(1999, 12, 31) + 86399, 0), "12/31/99");
    EXPECT_EQ(WriteDateText(Day(2009, 3, 7), 6), "");
}

TEST(DateText, ReadsTheFormatsOrderWithAnySeparator) {
    // Two-digit years land in 1980 to 2079 before the range is checked, so 85 is 1985 and 09 is
    // 2009. Text after the year is ignored if something separates it from the digits.
    const std::tuple<const char*, int, uint32_t> cases[] = {
        {"3/7/09", 1, Day(2009, 3, 7)},
        {"3-7-2009", 1, Day(2009, 3, 7)},
        {"3/ 7/ 2009", 1, Day(2009, 3, 7)},
        {" 3/7'09", 0, Day(2009, 3, 7)},
        {"3/7/85", 1, Day(1985, 3, 7)},
        {"7.3.2009", 3, Day(2009, 3, 7)},
        {"7/3/09", 2, Day(2009, 3, 7)},
        {"09/3/7", 4, Day(2009, 3, 7)},
        {"2009-03-07", 5, Day(2009, 3, 7)},
        {"3\xC2\xB7"
         "7\xC2\xB7"
         "2009",
         1, Day(2009, 3, 7)}, // a two-byte separator
        {"1/1/1904", 1, 0},
        {"2/6/2040", 1, Day(2040, 2, 6)},
        {"2/29/2008", 1, Day(2008, 2, 29)},
        {"3/7/2009 x", 1, Day(2009, 3, 7)},
    };
    for (const auto& [text, format, day] : cases) {
        // Starts at 1 because 1904-01-01 reads as 0, which an untouched variable would otherwise
        // match.
        uint32_t date = 1;
        EXPECT_TRUE(ReadDateText(text, format, date)) << text;
        EXPECT_EQ(date, day) << text;
    }
}

TEST(DateText, RejectsTextsThatAreNoDayOfTheRecordRange) {
    // A blank may follow a separator but not stand before it, so "3 . 7 . 2009" fails. 2040-02-06
    // is the last day accepted and 2040-02-07 the first one refused.
    const char* const texts[] = {
        "",
        "3/7",
        "3/7/",
        "3 . 7 . 2009",
        "3/7/150",
        "3/123/09",
        "13/1/2009",
        "2/30/2009",
        "2/29/2009",
        "0/1/2009",
        "1/0/2009",
        "1/32/2009",
        "1/1/1903",
        "2/7/2040",
        "1/1/2041",
        "1/1/1850",
        "x3/7/2009",
        "99999999999/1/2009",
        "3/7/99999999999",
    };
    for (const char* text : texts) {
        // A failed read must leave the caller's date alone, so 42 has to survive.
        uint32_t date = 42;
        EXPECT_FALSE(ReadDateText(text, 1, date)) << text;
        EXPECT_EQ(date, 42u) << text;
    }
}

TEST(DateText, EveryFormatReadsBackWhatItWrites) {
    for (uint32_t day : {Day(1985, 10, 27), Day(2009, 3, 8), Day(2039, 12, 31), Day(1904, 1, 1)}) {
        for (int format = 0; format < 6; ++format) {
            if (format % 2 == 0 && day < Day(1980, 1, 1)) continue; // two-digit years start in 1980
            uint32_t date = 0;
            // The extra hour must vanish in the text: the date read back is the start of the day.
            std::string text = WriteDateText(day + 3600, format);
            EXPECT_TRUE(ReadDateText(text, format, date)) << text;
            EXPECT_EQ(date, day) << text;
        }
    }
}
} // namespace
