#pragma once

#include "Date.h"

#include <cstdint>

// A civil date and time of day in the local time zone. Fields outside their ranges are carried over
// when a date is made from them (month 13 is January of the next year).
struct DateComponents {
    int year = 2001;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // 0 Sunday to 6 Saturday; read only

    bool operator==(const DateComponents&) const = default;
};

// Civil-calendar arithmetic in the local zone (the TZ of the process), right across DST changes.
class LocalCalendar {
public:
    static DateComponents components(Date date);
    // The instant whose local wall-clock time is `c`; in a DST gap the later reading is taken.
    static Date date(const DateComponents& c);
    static Date startOfDay(Date date);
    // Same local time of day, `days` calendar days later.
    static Date addingDays(Date date, int days);
    // Same day of month and local time, `months` later; a day past the month's end carries over.
    static Date addingMonths(Date date, int months);
    // Seconds east of UTC in force at `date`.
    static long timeZoneOffset(Date date);
    // Days from 1970-01-01 to a proleptic Gregorian date, and back.
    static int64_t daysFromCivil(int year, int month, int day);
    static DateComponents civilFromDays(int64_t days);
};
