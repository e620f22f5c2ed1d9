/*
 * Formats a date in local time with one of three patterns, chosen by where the locale's numeric
 * format puts day, month and year.
 */
#include "LocalDateText.h"

#include <algorithm>
#include <ctime>
#include <langinfo.h>
#include <string_view>

namespace {
// The strftime pattern of the medium date, by where the locale's numeric date puts its fields.
const char* mediumPattern() {
    std::string_view numeric = nl_langinfo(D_FMT);
    auto at = [numeric](std::string_view a, std::string_view b) {
        size_t first = numeric.find(a), second = numeric.find(b);
        // find gives npos, the largest size_t, for an absent spelling, so min keeps the one
        // present: "%m/%d/%Y" has month 0 and day 3, hence month first.
        return std::min(first, second);
    };
    size_t day = at("%d", "%e"), month = at("%m", "%b"), year = at("%y", "%Y");
    if (year < month && year < day) return "%Y %b %-d";
    if (month < day) return "%b %-d, %Y";
    return "%-d %b %Y";
}
} // namespace

std::string LocalDateText::medium(Date date) {
    std::time_t time = static_cast<std::time_t>(date.unixTime());
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    size_t length = std::strftime(text, sizeof text, mediumPattern(), &local);
    return std::string(text, length);
}
