/*
 * Converts OFX date texts to Date instants or to local seconds since 1904, and instants back to
 * text. readOfxDate removes blanks, lets the small readers consume the text from the front and
 * then checks that the fields exist. The conversions from text branch on the zone: with one, the
 * fields are reduced to GMT first; without one, they are taken as local wall-clock time.
 */
#include "OfxDateTime.h"

#include "LegacyTime.h"
#include "LocalCalendar.h"

#include <cmath>
#include <fmt/format.h>

namespace {
struct OfxDateFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Empty when the text names no zone, which is not the same as a zone of 0.
    std::optional<int> zoneHours;

    int64_t days() const { return LocalCalendar::daysFromCivil(year, month, day); }
    int64_t secondsOfDay() const { return hour * 3600 + minute * 60 + second; }
    // A day of the calendar and a time of the clock: the 31st of February or 25:00 is no date, which
    // the calendar would otherwise carry into another.
    bool exists() const {
        // A day survives the round trip only if its month has it: 30 February 2023 comes back as 2
        // March.
        bool calendarDay =
            month >= 1 && month <= 12 && day >= 1 && LocalCalendar::civilFromDays(days()).day == day;
        bool clockTime = hour <= 23 && minute <= 59 && second <= 59;
        int zone = zoneHours.value_or(0);
        return calendarDay && clockTime && zone >= -12 && zone <= 14;
    }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Each reader consumes from the front of `s` and fails when the text does not go on as expected.
bool accept(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// On failure the digits already read stay consumed. With a count of 1 a failure consumes nothing,
// which readZone relies on for its optional second digit.
bool number(std::string_view& s, int digits, int& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        if (s.empty() || !isDigit(s.front())) return false;
        value = value * 10 + (s.front() - '0');
        s.remove_prefix(1);
    }
    return true;
}

bool readTime(std::string_view& s, OfxDateFields& f) {
    // The time may be missing, but once a digit follows the date all six are needed: "2024010112"
    // is malformed.
    if (!s.empty() && isDigit(s.front()) &&
        !(number(s, 2, f.hour) && number(s, 2, f.minute) && number(s, 2, f.second)))
        return false;
    int milliseconds = 0;
    // The milliseconds must be three digits, but their value is dropped.
    return !accept(s, '.') || number(s, 3, milliseconds);
}

// "[", an optional "+" or "-", one or two digits of hours and ".", ":" or "]"; the zone's name is not
// read.
bool readZone(std::string_view& s, OfxDateFields& f) {
    if (!accept(s, '[')) return false;
    bool negative = accept(s, '-');
    if (!negative) accept(s, '+');
    int hours = 0;
    if (!number(s, 1, hours)) return false;
    int second = 0;
    if (number(s, 1, second)) hours = hours * 10 + second;
    // The rest of the text is not looked at: "[-5:EST]" gives -5 and "[5.5:X]" gives 5.
    if (!accept(s, '.') && !accept(s, ':') && !accept(s, ']')) return false;
    f.zoneHours = negative ? -hours : hours;
    return true;
}

std::optional<OfxDateFields> readOfxDate(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t') compact += c;
    std::string_view s = compact;
    OfxDateFields f;
    if (!number(s, 4, f.year) || !number(s, 2, f.month) || !number(s, 2, f.day) || !readTime(s, f))
        return std::nullopt;
    // Whatever is left after the time must be a zone, or the whole text is malformed.
    if (!s.empty() && !readZone(s, f)) return std::nullopt;
    if (!f.exists()) return std::nullopt;
    return f;
}

const int64_t kDays1904 = LocalCalendar::daysFromCivil(1904, 1, 1);

// The text's own wall-clock time, in seconds since 1904.
int64_t wallClockSeconds(const OfxDateFields& f) {
    return (f.days() - kDays1904) * 86400 + f.secondsOfDay();
}

Date instant(const OfxDateFields& f) {
    // Local time minus the offset is GMT: 12:00 with a zone of -5 becomes 17:00.
    int64_t gmt = f.days() * 86400 + f.secondsOfDay() - int64_t(f.zoneHours.value_or(0)) * 3600;
    return Date::fromUnixTime(static_cast<double>(gmt));
}
} // namespace

std::string PalmDateTimeToOfxDateTime(Date date) {
    auto seconds = static_cast<int64_t>(std::floor(date.unixTime()));
    // Rounds down before 1970 too, where plain division would round towards zero. One second
    // before 1970 gives day -1 and a rest of 86399, that is 23:59:59 on 31 December 1969.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    DateComponents c = LocalCalendar::civilFromDays(days);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", c.year, c.month, c.day, rest / 3600, rest / 60 % 60,
                       rest % 60);
}

int64_t OfxDateTimeToPalmDateTime(std::string_view text) {
    std::optional<OfxDateFields> f = readOfxDate(text);
    if (!f) return 0;
    if (f->zoneHours) return LegacyTime::localSecondsSince1904(instant(*f));
    return wallClockSeconds(*f);
}

std::optional<Date> ConvertOfxDate(std::string_view text) {
    std::optional<OfxDateFields> f = readOfxDate(text);
    if (!f) return std::nullopt;
    if (f->zoneHours) return instant(*f);
    return LegacyTime::dateFromLocalSecondsSince1904(wallClockSeconds(*f));
}
