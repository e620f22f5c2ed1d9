/*
 * Converts a local time to a DateTimeType record and back, checking that only the calendar day
 * survives. Each case runs under its own time zone, with clock changes and a leap day among them,
 * where a day is not always 24 hours long.
 */
#include "DateTimeType.h"

#include "LocalCalendar.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const char* zone;
    DateComponents local; // a time of day on the day in question
    // Counted from Sunday as 0: 2001-01-01, a Monday, gives 1.
    int16_t weekday;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.zone << " " << c.local.year << "-" << c.local.month << "-" << c.local.day;
}

class DateTimeTypeTest : public ::testing::TestWithParam<Case> {};

TEST_P(DateTimeTypeTest, HoldsTheLocalDayAndComesBackAtItsMidnight) {
    const Case& c = GetParam();
    TimeZoneScope zone(c.zone);
    DateTimeType record{};
    // A leftover hour shows that the conversion clears the time fields.
    record.hour = 9;
    NSDateToDateTimeType(LocalCalendar::date(c.local), &record);
    EXPECT_EQ(record.year, c.local.year);
    EXPECT_EQ(record.month, c.local.month);
    EXPECT_EQ(record.day, c.local.day);
    EXPECT_EQ(record.weekday, c.weekday);
    EXPECT_EQ(record.hour, 0);
    EXPECT_EQ(record.minute, 0);
    EXPECT_EQ(record.second, 0);

    // Neither a stray hour nor a wrong weekday may affect the way back, which must land on local
    // midnight.
    record.hour = 17;
    record.weekday = 3;
    EXPECT_EQ(DateTimeTypeToDate(&record), LocalCalendar::date({c.local.year, c.local.month, c.local.day}));
    EXPECT_EQ(LocalCalendar::components(DateTimeTypeToDate(&record)).hour, 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, DateTimeTypeTest,
                         ::testing::Values(Case{"Europe/Berlin", {2025, 3, 30, 23, 59, 59}, 0},
                                           Case{"Europe/Berlin", {2025, 10, 26, 0, 30}, 0},
                                           Case{"America/New_York", {2025, 3, 9, 22}, 0},
                                           Case{"America/New_York", {2024, 2, 29, 23, 30}, 4},
                                           Case{"America/New_York", {2025, 11, 2, 1, 30}, 0},
                                           Case{"UTC", {2001, 1, 1}, 1}));
} // namespace
