/*
 * Converts between instants and local civil fields with the C library's time zone rules, and
 * counts civil days in plain integer arithmetic, without a zone. Day and month steps change one
 * field and leave the carrying to mktime.
 */
#include "LocalCalendar.h"

#include <cmath>
#include <ctime>

namespace {
time_t toTimeT(Date date) {
    // A plain cast would round towards zero and put -0.5 in second 0 instead of second -1.
    return static_cast<time_t>(std::floor(date.unixTime()));
}

struct tm localTm(Date date) {
    time_t t = toTimeT(date);
    struct tm result {};
    localtime_r(&t, &result);
    return result;
}
} // namespace

DateComponents LocalCalendar::components(Date date) {
    struct tm t = localTm(date);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

Date LocalCalendar::date(const DateComponents& c) {
    struct tm t {};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    // Lets mktime work out whether daylight saving applies; 0 would read summer times as standard
    // time.
    t.tm_isdst = -1;
    time_t result = mktime(&t);
    return Date::fromUnixTime(static_cast<double>(result));
}

Date LocalCalendar::startOfDay(Date date) {
    DateComponents c = components(date);
    c.hour = c.minute = c.second = 0;
    return LocalCalendar::date(c);
}

Date LocalCalendar::addingDays(Date date, int days) {
    DateComponents c = components(date);
    c.day += days;
    return LocalCalendar::date(c);
}

Date LocalCalendar::addingMonths(Date date, int months) {
    DateComponents c = components(date);
    // 31 January plus one month is 31 February, which mktime carries to 3 March, or 2 March in a
    // leap year.
    c.month += months;
    return LocalCalendar::date(c);
}

long LocalCalendar::timeZoneOffset(Date date) {
    return localTm(date).tm_gmtoff;
}

// Howard Hinnant's days_from_civil / civil_from_days.
int64_t LocalCalendar::daysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that the leap day comes last: 1970-01-01 falls in year
    // 1969, on its day 306.
    int64_t y = static_cast<int64_t>(year) - (month <= 2);
    // Division rounds towards zero, so negative years are shifted first: -1 gives era -1 and year
    // 399 within it.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateComponents LocalCalendar::civilFromDays(int64_t days) {
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing: day 135080 of the era becomes 134991, which is year
    // 369.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March: day 306 gives 10, which is January.
    int64_t mp = (5 * doy + 2) / 153;
    DateComponents c;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
    int64_t wd = (days - 719468 + 4) % 7; // 1970-01-01 was a Thursday
    // The remainder keeps the sign of the dividend: day -5 gives -1, which becomes 6, a Saturday.
    c.weekday = static_cast<int>(wd < 0 ? wd + 7 : wd);
    return c;
}
