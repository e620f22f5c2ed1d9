/*
 * Checks date ranges against local calendar days in Berlin and New York, chiefly where a clock
 * change makes a day 23 or 25 hours long. Each table row names a zone, a factory and a reference
 * date; the test builds the range and compares its first and last second and its length. The
 * helpers that read or print a date use the zone in force, so a TimeZoneScope has to be open
 * before they are called.
 */
#include "PVDateRange.h"

#include "Clock.h"
#include "LocalCalendar.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
const char* const kBerlin = "Europe/Berlin";
const char* const kNewYork = "America/New_York";

using Factory = std::function<PVDateRange(Date)>;

Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return LocalCalendar::date({year, month, day, hour, minute, second});
}

std::string describe(Date date) {
    DateComponents c = LocalCalendar::components(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return text;
}

// The reference is kept as calendar fields, not as a Date, because the table is built at program
// start, before a test has set the row's zone.
struct Case {
    const char* zone;
    const char* name;
    Factory factory;
    DateComponents reference;
    const char* firstDay;
    const char* lastDay;
    // Length of the range in hours, which shows a 23- or 25-hour day that it covers.
    int hours;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.zone << " " << c.name;
}

// previousDays(n) covers the reference day and the n days before it, so 30 gives 31 days: 13
// February to 15 March.
const Factory days0 = [](Date d) { return PVDateRange::previousDays(0, d); };
const Factory days1 = [](Date d) { return PVDateRange::previousDays(1, d); };
const Factory days7 = [](Date d) { return PVDateRange::previousDays(7, d); };
const Factory days30 = [](Date d) { return PVDateRange::previousDays(30, d); };
const Factory prevMonth = [](Date d) { return PVDateRange::previousMonth(d); };
const Factory month = [](Date d) { return PVDateRange::currentMonth(d); };
const Factory prevQuarter = [](Date d) { return PVDateRange::previousQuarter(d); };
const Factory quarter = [](Date d) { return PVDateRange::currentQuarter(d); };
const Factory prevYear = [](Date d) { return PVDateRange::previousYear(d); };
const Factory year = [](Date d) { return PVDateRange::currentYear(d); };

class PVDateRangeFactoryTest : public testing::TestWithParam<Case> {};

TEST_P(PVDateRangeFactoryTest, RunsFromFirstToLastSecondOfLocalDays) {
    const Case& c = GetParam();
    // The zone comes first: the fields of the reference, and the text of both ends, are read in
    // it.
    TimeZoneScope zone(c.zone);
    DateComponents r = c.reference;
    PVDateRange range = c.factory(local(r.year, r.month, r.day, r.hour, r.minute, r.second));
    EXPECT_EQ(describe(range.start()), std::string(c.firstDay) + " 00:00:00");
    EXPECT_EQ(describe(range.end()), std::string(c.lastDay) + " 23:59:59");
    // The range ends on the last second, so one is added to get whole hours: 82799 + 1 = 23 × 3600
    // on a spring day.
    EXPECT_EQ(range.end().secondsSince(range.start()) + 1, c.hours * 3600.0);
}

// Clocks change in Berlin on 2025-03-30 and 2025-10-26, in New York on 2025-03-09 and 2025-11-02.
// A range that covers such a day is an hour shorter or longer: 26 and 27 October make 25 + 24 =
// 49. Ranges of the current month, quarter or year stop at the end of the reference day, so the
// quarter on 20 August has 31 + 20 = 51 days.
const Case kCases[] = {
    {kBerlin, "Days30", days30, {2025, 3, 15, 10}, "2025-02-13", "2025-03-15", 31 * 24},
    {kBerlin, "Days30OverSpring", days30, {2025, 4, 10, 8}, "2025-03-11", "2025-04-10", 31 * 24 - 1},
    {kBerlin, "SpringDay", days0, {2025, 3, 30, 12}, "2025-03-30", "2025-03-30", 23},
    {kBerlin, "AutumnDay", days1, {2025, 10, 27, 1}, "2025-10-26", "2025-10-27", 49},
    {kBerlin, "PrevMonthOn31", prevMonth, {2025, 3, 31, 23, 30}, "2025-02-01", "2025-02-28", 28 * 24},
    {kBerlin, "PrevMonthLeap", prevMonth, {2024, 3, 31}, "2024-02-01", "2024-02-29", 29 * 24},
    {kBerlin, "PrevMonthInJanuary", prevMonth, {2025, 1, 15}, "2024-12-01", "2024-12-31", 31 * 24},
    {kBerlin, "PrevMonthOverAutumn", prevMonth, {2025, 11, 5}, "2025-10-01", "2025-10-31", 31 * 24 + 1},
    {kBerlin, "MonthToSpringDay", month, {2025, 3, 30, 15}, "2025-03-01", "2025-03-30", 30 * 24 - 1},
    {kBerlin, "PrevQuarterInQ1", prevQuarter, {2025, 2, 10}, "2024-10-01", "2024-12-31", 92 * 24 + 1},
    {kBerlin, "PrevQuarterInQ2", prevQuarter, {2025, 5, 5}, "2025-01-01", "2025-03-31", 90 * 24 - 1},
    {kBerlin, "Quarter", quarter, {2025, 8, 20, 9}, "2025-07-01", "2025-08-20", 51 * 24},
    {kBerlin, "PrevYear", prevYear, {2025, 6, 1}, "2024-01-01", "2024-12-31", 366 * 24},
    {kBerlin, "YearToSpringDay", year, {2025, 3, 30, 4}, "2025-01-01", "2025-03-30", 89 * 24 - 1},
    {kNewYork, "SpringDay", days0, {2025, 3, 9, 1, 30}, "2025-03-09", "2025-03-09", 23},
    {kNewYork, "AutumnDay", days0, {2025, 11, 2, 23}, "2025-11-02", "2025-11-02", 25},
    {kNewYork, "Days7OverAutumn", days7, {2025, 11, 5, 6}, "2025-10-29", "2025-11-05", 8 * 24 + 1},
    {kNewYork, "PrevMonthOverSpring", prevMonth, {2025, 4, 1}, "2025-03-01", "2025-03-31", 31 * 24 - 1},
    {kNewYork, "QuarterToAutumnDay", quarter, {2025, 11, 2, 1, 30}, "2025-10-01", "2025-11-02", 33 * 24 + 1},
    {kNewYork, "PrevLeapYear", prevYear, {2025, 1, 1}, "2024-01-01", "2024-12-31", 366 * 24},
};

// Test names allow letters, digits and underscores, so the part up to the slash is cut off, as in
// "Berlin_SpringDay". The zone stays in the name because both zones have a "SpringDay", and names
// must differ.
INSTANTIATE_TEST_SUITE_P(Zones, PVDateRangeFactoryTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string zone = info.param.zone;
    return zone.substr(zone.find('/') + 1) + "_" + info.param.name;
});

TEST(PVDateRangeTest, DayBoundariesAreLocalInstants) {
    TimeZoneScope zone(kBerlin);
    // The day begins at UTC+1 and ends at UTC+2, so the two are 82799 seconds apart, not 86399.
    EXPECT_EQ(PVDateRange::startOfDayOn(2025, 3, 30).unixTime(), 1743289200); // 2025-03-29 23:00:00 UTC
    EXPECT_EQ(PVDateRange::endOfDayOn(2025, 3, 30).unixTime(), 1743371999);   // 2025-03-30 21:59:59 UTC
}

TEST(PVDateRangeTest, MissingReferenceDateMeansNow) {
    TimeZoneScope zone(kNewYork);
    Date now = local(2025, 3, 9, 14, 15);
    FixedClock clock(now);
    PVDateRange days = PVDateRange::previousDays(30);
    EXPECT_EQ(days.start(), PVDateRange::previousDays(30, now).start());
    EXPECT_EQ(days.end(), PVDateRange::previousDays(30, now).end());
    EXPECT_EQ(PVDateRange::currentYear().start(), local(2025, 1, 1));
    // The window is not rounded to whole days: it runs from now by 7 × 86400 seconds each way.
    PVDateRange window = PVDateRange::dateRangeWithDate(std::nullopt, 7);
    EXPECT_EQ(window.start(), now.addingSeconds(-7 * 86400));
    EXPECT_EQ(window.end(), now.addingSeconds(7 * 86400));
}

TEST(PVDateRangeTest, WindowAroundADateIsElapsedTime) {
    TimeZoneScope zone(kBerlin);
    PVDateRange may = PVDateRange::dateRangeWithDate(local(2025, 5, 10, 12), 7);
    EXPECT_EQ(describe(may.start()), "2025-05-03 12:00:00");
    EXPECT_EQ(describe(may.end()), "2025-05-17 12:00:00");
    // Across the spring change the window stays 7 × 86400 seconds, an hour later on the clock.
    PVDateRange spring = PVDateRange::dateRangeWithDate(local(2025, 3, 27, 12), 7);
    EXPECT_EQ(describe(spring.end()), "2025-04-03 13:00:00");
}

TEST(PVDateRangeTest, BothEndsAreInRange) {
    PVDateRange range(Date(100), Date(200));
    EXPECT_TRUE(range.isInRange(Date(100)));
    EXPECT_TRUE(range.isInRange(Date(200)));
    EXPECT_FALSE(range.isInRange(Date(99.5)));
    EXPECT_FALSE(range.isInRange(Date(200.5)));
}
} // namespace
