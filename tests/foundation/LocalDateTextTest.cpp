#include "LocalDateText.h"
#include "LocalCalendar.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

// In the C locale, whose dates read month first, the medium date names the month and writes the
// year whole, on the local day even when UTC is on another one.
TEST(LocalDateText, TheMediumDateNamesTheMonthOnTheLocalDay) {
    TimeZoneScope zone("America/New_York");
    struct Case {
        DateComponents local;
        const char* shown;
    } cases[] = {{{2025, 2, 28, 23, 30, 0}, "Feb 28, 2025"},
                 {{2026, 12, 1, 0, 0, 0}, "Dec 1, 2026"},
                 {{1999, 7, 4, 12, 0, 0}, "Jul 4, 1999"}};
    for (const Case& c : cases)
        EXPECT_EQ(LocalDateText::medium(LocalCalendar::date(c.local)), c.shown);
}
