#pragma once

#include "FKDScheduledTransactionGenerated.h"

#include <optional>
#include <string>

// A schedule that repeats its template transaction at a frequency. The date rules are shared with the
// handheld, which computes the same next dates, and are kept as they stand.
class FKDScheduledTransaction : public FKDScheduledTransactionGenerated {
public:
    using FKDScheduledTransactionGenerated::FKDScheduledTransactionGenerated;

    enum Frequency : int {
        kOnce, kWeekly, kEveryTwoWeeks, kTwiceAMonth, kEveryFourWeeks, kMonthly, kEveryTwoMonths, kQuarterly,
        kTwiceAYear, kAnnually,
    };
    // Repeats for ever.
    static constexpr int kRepeatForever = 65535;
    // The next date of a series that has ended.
    static const Date kDistantFuture;

    // The date after `date` at `frequency`; nothing for "Once" and unknown codes.
    static std::optional<Date> nextDateFrom(Date date, int frequency, Date originalDate);
    static Date incrementWeekly(Date date, int weekCount);
    static Date incrementDaily(Date date, int dayCount);
    static Date incrementMonthly(Date date, int monthCount, Date originalDate);
    // The twice-a-month rule.
    static Date incrementEveryTwoWeeks(Date date, Date originalDate);

    static std::string frequencyText(int frequency);
    std::string frequencyAsText() const { return frequencyText(frequency()); }
    int compare(const FKDScheduledTransaction& other) const;
};

// The number of days of the month of `date` in the local zone.
int DaysInMonthForDate(Date date);
