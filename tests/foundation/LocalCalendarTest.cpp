/*
 * Checks date arithmetic on the local clock and the count of local seconds since 1904. Each test
 * that depends on a zone sets it through a TimeZoneScope first, so the results do not vary with
 * the machine.
 */
#include "LocalCalendar.h"
#include "LegacyTime.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

TEST(LocalCalendar, AddingDaysKeepsLocalTimeAcrossDst) {
    TimeZoneScope zone("Europe/Berlin");
    Date before = LocalCalendar::date({2026, 3, 28, 9, 30, 0});
    Date after = LocalCalendar::addingDays(before, 1);
    // Berlin's clocks go forward on the night to 29 March 2026, so the same wall-clock time comes
    // an hour sooner.
    EXPECT_EQ(after.secondsSince(before), 23 * 3600);
    EXPECT_EQ(LocalCalendar::components(after), (DateComponents{2026, 3, 29, 9, 30, 0, 0}));
}

TEST(LocalCalendar, AddingMonthsCarriesPastMonthEnd) {
    TimeZoneScope zone("America/New_York");
    Date jan31 = LocalCalendar::date({2025, 1, 31, 12, 0, 0});
    DateComponents c = LocalCalendar::components(LocalCalendar::addingMonths(jan31, 1));
    // 31 February 2025 lies three days past the 28th, which makes it 3 March.
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 3);
}

TEST(LocalCalendar, CivilDaysRoundTrip) {
    // 11016 is 29 February 2000, and the negative values lie before 1970.
    for (int64_t days : {-719468LL, -1LL, 0LL, 11016LL, 20000LL}) {
        DateComponents c = LocalCalendar::civilFromDays(days);
        EXPECT_EQ(LocalCalendar::daysFromCivil(c.year, c.month, c.day), days);
    }
    EXPECT_EQ(LocalCalendar::civilFromDays(0).weekday, 4); // a Thursday
}

TEST(LegacyTime, SecondsSince1904AreLocalWallClock) {
    TimeZoneScope zone("Europe/Berlin");
    EXPECT_EQ(LegacyTime::localSecondsSince1904(LocalCalendar::date({1904, 1, 1, 0, 0, 0})), 0);
    Date summer = LocalCalendar::date({2026, 7, 1, 13, 5, 7});
    int64_t seconds = LegacyTime::localSecondsSince1904(summer);
    // The remainder is the local time of day, 47107 seconds; in UTC it would be 11:05:07.
    EXPECT_EQ(seconds % 86400, 13 * 3600 + 5 * 60 + 7);
    EXPECT_EQ(LegacyTime::dateFromLocalSecondsSince1904(seconds), summer);
}
