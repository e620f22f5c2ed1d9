#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Dates of the file formats: local wall-clock seconds since 1904-01-01 00:00:00, written and read by a
// date format, 0 to 5:
//   0 month/day/two-digit year, 1 month/day/year, 2 day/month/two-digit year, 3 day/month/year,
//   4 two-digit year/month/day, 5 year/month/day.

// Reads three numbers in the format's order, each ended by any one character; blanks before a number
// are skipped. A two-digit year below 80 is in the 2000s, 80 to 99 in the 1900s. False for a text that
// is no date, a month or day out of range, or a day outside 1904-01-01 to 2040-02-06 (32 bits of
// seconds).
bool ReadDateText(std::string_view text, int dateFormat, uint32_t& date);

// The date's day by the format; the empty text for a format outside 0 to 5.
std::string WriteDateText(uint32_t date, int dateFormat);
