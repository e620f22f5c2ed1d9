#pragma once

#include "LocalCalendar.h"

#include <cstdio>
#include <string>

// Local dates for the tests of the calendar rules, and their "YYYY-MM-DD HH:MM" text.
inline Date day(int year, int month, int d, int hour = 0) {
    return LocalCalendar::date({year, month, d, hour, 0, 0});
}

inline std::string text(Date date) {
    DateComponents c = LocalCalendar::components(date);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute);
    return buffer;
}
