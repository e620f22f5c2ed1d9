/*
 * Converts between date text in one of six formats and a 32-bit count of seconds since the start
 * of 1904. Reading takes three numbers with a separator after each of the first two, assigns them
 * to year, month and day by the format, widens a short year and has DayOf check the result; `date`
 * is written only once everything has passed.
 */
#include "DateText.h"

#include "LocalCalendar.h"

#include <fmt/format.h>

namespace {
const int64_t kDays1904 = LocalCalendar::daysFromCivil(1904, 1, 1);
constexpr int64_t kSecondsPerDay = 86400;
// Nine digits keep ReadNumber's value within a 32-bit int.
constexpr size_t kMaxDigits = 9;

enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

bool OrderOf(int dateFormat, Order& order) {
    if (dateFormat < 0 || dateFormat > 5) return false;
    static const Order kOrders[] = {Order::MonthDayYear, Order::DayMonthYear, Order::YearMonthDay};
    // Formats come in pairs that differ only in the year's length when written, so halving gives
    // the order: 4 and 5 both give YearMonthDay.
    order = kOrders[dateFormat / 2];
    return true;
}

void SkipSpaces(std::string_view text, size_t& i) {
    while (i < text.size() && text[i] == ' ')
        ++i;
}

bool IsDigitAt(std::string_view text, size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// One to `maxDigits` digits; false when there are none.
bool ReadNumber(std::string_view text, size_t& i, size_t maxDigits, int& value) {
    size_t start = i;
    value = 0;
    while (i - start < maxDigits && IsDigitAt(text, i))
        value = value * 10 + (text[i++] - '0');
    return i > start;
}

// A number of any length; false when it is longer than any year, month or day.
bool ReadLongNumber(std::string_view text, size_t& i, int& value) {
    return ReadNumber(text, i, kMaxDigits, value) && !IsDigitAt(text, i);
}

// Any one character (a whole UTF-8 sequence); false at the end of the text.
bool SkipSeparator(std::string_view text, size_t& i) {
    if (i >= text.size()) return false;
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        ++i;
    return true;
}

// Two-digit years turn at 80: 79 becomes 2079 and 80 becomes 1980. Years from 100 to 1899 are
// refused.
bool FullYear(int year, int& full) {
    if (year < 80)
        full = year + 2000;
    else if (year < 100)
        full = year + 1900;
    else if (year < 1900)
        return false;
    else
        full = year;
    return true;
}

bool DayOf(int year, int month, int day, uint32_t& date) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    int64_t days = LocalCalendar::daysFromCivil(year, month, day);
    DateComponents c = LocalCalendar::civilFromDays(days);
    // Converting back exposes a day that its month lacks: 31 April does not come back as 31 April.
    if (c.year != year || c.month != month || c.day != day) return false;
    int64_t seconds = (days - kDays1904) * kSecondsPerDay;
    // The unsigned 32-bit count ends in 2040, so 6 February 2040 is the last day accepted, and a
    // short year such as 45, widened to 2045, fails here.
    if (seconds < 0 || seconds > UINT32_MAX) return false;
    date = static_cast<uint32_t>(seconds);
    return true;
}
} // namespace

bool ReadDateText(std::string_view text, int dateFormat, uint32_t& date) {
    Order order;
    if (!OrderOf(dateFormat, order)) return false;
    int n[3];
    size_t i = 0;
    SkipSpaces(text, i);
    // With format 0, "3/ 5'07" reads as 3, 5 and 7: the space is skipped, the apostrophe serves as
    // separator, and the date is 5 March 2007.
    if (!ReadLongNumber(text, i, n[0]) || !SkipSeparator(text, i)) return false;
    SkipSpaces(text, i);
    if (!ReadNumber(text, i, 2, n[1]) || !SkipSeparator(text, i)) return false;
    SkipSpaces(text, i);
    if (!ReadLongNumber(text, i, n[2])) return false;
    int year = order == Order::YearMonthDay ? n[0] : n[2];
    int month = order == Order::MonthDayYear ? n[0] : n[1];
    int day = order == Order::MonthDayYear ? n[1] : order == Order::DayMonthYear ? n[0] : n[2];
    return FullYear(year, year) && DayOf(year, month, day, date);
}

std::string WriteDateText(uint32_t date, int dateFormat) {
    DateComponents c = LocalCalendar::civilFromDays(kDays1904 + date / kSecondsPerDay);
    int shortYear = c.year >= 1900 && c.year <= 1999 ? c.year - 1900 : c.year - 2000;
    switch (dateFormat) {
    case 0:
        return fmt::format("{}/{}/{:02}", c.month, c.day, shortYear);
    case 1:
        return fmt::format("{}/{}/{}", c.month, c.day, c.year);
    case 2:
        return fmt::format("{}/{}/{:02}", c.day, c.month, shortYear);
    case 3:
        return fmt::format("{}/{}/{}", c.day, c.month, c.year);
    case 4:
        return fmt::format("{:02}/{}/{}", shortYear, c.month, c.day);
    case 5:
        return fmt::format("{}/{}/{}", c.year, c.month, c.day);
    default:
        return "";
    }
}
