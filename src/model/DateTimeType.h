#pragma once

#include "Date.h"

#include <cstdint>

// A broken-down local date, the form the recurrence arithmetic works in.
struct DateTimeType {
    int16_t second = 0;
    int16_t minute = 0;
    int16_t hour = 0;
    int16_t day = 0;
    int16_t month = 0;   // 1-12
    int16_t year = 0;    // common era
    int16_t weekday = 0; // 0 Sunday to 6 Saturday
};

// The local day of the date: day, month, year and weekday; second, minute and hour 0.
void NSDateToDateTimeType(Date date, DateTimeType* dateTime);
// 00:00:00 local time of the record's day, month and year; the other fields do not count.
Date DateTimeTypeToDate(const DateTimeType* dateTime);
