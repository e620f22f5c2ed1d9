#include "FKDScheduledTransaction.h"
#include "LocalCalendar.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {
Date day(int year, int month, int d, int hour = 0) { return LocalCalendar::date({year, month, d, hour, 0, 0}); }

std::string text(Date date) {
    DateComponents c = LocalCalendar::components(date);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    return buffer;
}

// The dates a schedule steps through from `start`, the original date being `start`.
std::vector<std::string> steps(int frequency, Date start, int count) {
    std::vector<std::string> result;
    Date next = start;
    for (int i = 0; i < count; ++i) {
        next = *FKDScheduledTransaction::nextDateFrom(next, frequency, start);
        result.push_back(text(next));
    }
    return result;
}

struct Case {
    const char* what;
    int frequency;
    Date start;
    std::vector<std::string> expected;
};
} // namespace

TEST(FKDScheduledTransaction, NextDatesFollowTheHandheldsRules) {
    TimeZoneScope zone("Europe/Berlin");
    using S = FKDScheduledTransaction;
    const std::vector<Case> cases = {
        {"monthly mid-month", S::kMonthly, day(2026, 1, 15, 9), {"2026-02-15 00:00", "2026-03-15 00:00"}},
        {"monthly from the 31st sticks to the 28th", S::kMonthly, day(2026, 1, 31),
         {"2026-02-28 00:00", "2026-03-28 00:00"}},
        {"monthly from the 31st in a leap year", S::kMonthly, day(2028, 1, 31),
         {"2028-02-29 00:00", "2028-03-29 00:00"}},
        {"monthly from April 30", S::kMonthly, day(2026, 4, 30),
         {"2026-05-31 00:00", "2026-06-30 00:00", "2026-07-31 00:00"}},
        {"quarterly from November 30", S::kQuarterly, day(2026, 11, 30), {"2027-02-28 00:00"}},
        {"twice a month on the 15th", S::kTwiceAMonth, day(2026, 1, 15),
         {"2026-01-31 00:00", "2026-02-15 00:00", "2026-02-28 00:00"}},
        {"twice a month on the 1st", S::kTwiceAMonth, day(2026, 1, 1, 8), {"2026-01-16 08:00", "2026-02-01 00:00"}},
        {"twice a month on the 31st", S::kTwiceAMonth, day(2026, 1, 31),
         {"2026-02-15 00:00", "2026-02-28 00:00", "2026-03-15 00:00", "2026-03-31 00:00"}},
        {"twice a month on the 14th in February", S::kTwiceAMonth, day(2026, 2, 14), {"2026-02-28 00:00"}},
        {"twice a month on the 16th in February", S::kTwiceAMonth, day(2026, 2, 16),
         {"2026-03-03 00:00", "2026-03-16 00:00"}},
        {"weekly across the spring DST change keeps the time", S::kWeekly, day(2026, 3, 25, 9),
         {"2026-04-01 09:00", "2026-04-08 09:00"}},
        {"every two weeks across the autumn change", S::kEveryTwoWeeks, day(2026, 10, 20, 23),
         {"2026-11-03 23:00"}},
        {"annually from February 29", S::kAnnually, day(2028, 2, 29), {"2029-02-28 00:00", "2030-02-28 00:00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steps(c.frequency, c.start, static_cast<int>(c.expected.size())), c.expected) << c.what;
}

TEST(FKDScheduledTransaction, OnceAndUnknownCodesHaveNoNextDateOrText) {
    for (int code : {0, 10, -1})
        EXPECT_FALSE(FKDScheduledTransaction::nextDateFrom(Date(0), code, Date(0))) << code;
    EXPECT_EQ(FKDScheduledTransaction::frequencyText(10), "");
    EXPECT_EQ(FKDScheduledTransaction::frequencyText(-1), "");
    EXPECT_EQ(FKDScheduledTransaction::frequencyText(3), "Twice a month");
}

TEST(FKDScheduledTransaction, DaysInMonthFollowTheGregorianRule) {
    TimeZoneScope zone("America/New_York");
    EXPECT_EQ(DaysInMonthForDate(day(2026, 4, 10)), 30);
    EXPECT_EQ(DaysInMonthForDate(day(2000, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthForDate(day(2100, 2, 10)), 28);
    EXPECT_EQ(DaysInMonthForDate(day(2026, 12, 31, 23)), 31);
}
