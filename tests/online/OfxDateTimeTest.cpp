/*
 * Tests the conversions between OFX date texts and the program's times: to local seconds since
 * 1904, to an instant, and from an instant back to text. Expected values come from two helpers,
 * `local` for a wall clock and `gmt` for an instant. Results depend on the zone of the process, so
 * tests that compare times set it first.
 */
#include "OfxDateTime.h"
#include "LegacyTime.h"
#include "LocalCalendar.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {
// Central European time: one hour east of GMT in winter, two in summer.
constexpr const char* kEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Uses the zone in force at the call, so a TimeZoneScope must already exist.
int64_t local(int year, int month, int day, int hour) {
    return LegacyTime::localSecondsSince1904(LocalCalendar::date({year, month, day, hour, 0, 0}));
}

// Plain day arithmetic, independent of the zone the process is in.
Date gmt(int year, int month, int day, int hour) {
    return Date::fromUnixTime(
        static_cast<double>(LocalCalendar::daysFromCivil(year, month, day) * 86400 + hour * 3600));
}
} // namespace

TEST(OfxDateTime, ReadsDatesAsLocalTimeUnlessAZoneIsGiven) {
    TimeZoneScope zone(kEurope);
    // A given offset is taken off to reach GMT, then the local one is added. Noon at -5 is 17:00
    // GMT and 18:00 here; midnight of 5 September at +9 is 15:00 GMT on the 4th and 17:00 in
    // summer time.
    struct Case {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"20090307", local(2009, 3, 7, 0)},
        {"20080229", local(2008, 2, 29, 0)},
        {"20090307120000", local(2009, 3, 7, 12)},
        {" 2009 0307 120000.123 ", local(2009, 3, 7, 12)},
        {"20090307120000.000[-5:EST]", local(2009, 3, 7, 18)},
        {"20090307120000[-10:HST]", local(2009, 3, 7, 23)},
        {"20090307120000[5.30:IST]", local(2009, 3, 7, 8)},
        {"20090307120000[0:GMT]", local(2009, 3, 7, 13)},
        {"20090701120000[0:GMT]", local(2009, 7, 1, 14)},
        {"20090307120000[-5]", local(2009, 3, 7, 18)},
        {"20030905000000[+9:JST]", local(2003, 9, 4, 17)},
        {"20090307120000[+1:CET]", local(2009, 3, 7, 12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfxDateTimeToPalmDateTime(c.text), c.expected) << c.text;
}

TEST(OfxDateTime, GivesNothingForMalformedTexts) {
    // Failure is 0 for the seconds and an empty optional for the instant. "2009O307" has a letter
    // O among its digits.
    const char* malformed[] = {
        "", "200903", "2009030712", "20090307X", "20090307120000.12", "20090307120000[-5",
        "20090307120000[x:GMT]", "20090307120000[+-5:EST]", "2009O307",
        // days and times the calendar does not have
        "20091307", "20090007", "20090230", "20090300", "99999999", "20090307240000", "20090307126000",
        "20090307120060", "20090307120000[-13:XST]", "20090307120000[+15:YST]"};
    for (const char* text : malformed) {
        EXPECT_EQ(OfxDateTimeToPalmDateTime(text), 0) << text;
        EXPECT_FALSE(ConvertOfxDate(text)) << text;
    }
}

TEST(OfxDateTime, ConvertsToInstantsTakingLocalTimeWhenNoZoneIsGiven) {
    TimeZoneScope zone(kEurope);
    // Local midnight is 23:00 GMT of the evening before; noon in July is 10:00 GMT, as summer time
    // is two hours ahead.
    EXPECT_EQ(ConvertOfxDate("20090307"), gmt(2009, 3, 6, 23));
    EXPECT_EQ(ConvertOfxDate("20090701120000"), gmt(2009, 7, 1, 10));
    EXPECT_EQ(ConvertOfxDate("20090307120000.000[-5:EST]"), gmt(2009, 3, 7, 17));
    EXPECT_EQ(ConvertOfxDate("20090307120000[0:GMT]"), gmt(2009, 3, 7, 12));
    EXPECT_EQ(ConvertOfxDate("20030905000000[+9:JST]"), gmt(2003, 9, 4, 15));
}

TEST(OfxDateTime, WritesInstantsAsFourteenDigitsOfGmt) {
    TimeZoneScope zone(kEurope);
    // The fraction is cut off: rounding 59.9 seconds would give the next minute.
    EXPECT_EQ(PalmDateTimeToOfxDateTime(gmt(2009, 3, 7, 17).addingSeconds(59.9)), "20090307170059");
    EXPECT_EQ(PalmDateTimeToOfxDateTime(gmt(1999, 12, 31, 23)), "19991231230000");
}
