#pragma once

#include "FKDScheduledTransactionGenerated.h"

#include <memory>
#include <string>

class FKDAccount;

// A schedule that repeats its template transaction at a frequency. The date rules are shared with the
// handheld, which computes the same next dates, and are kept as they stand.
class FKDScheduledTransaction : public FKDScheduledTransactionGenerated {
public:
    using FKDScheduledTransactionGenerated::FKDScheduledTransactionGenerated;

    enum Frequency : int {
        kOnce,
        kWeekly,
        kEveryTwoWeeks,
        kTwiceAMonth,
        kEveryFourWeeks,
        kMonthly,
        kEveryTwoMonths,
        kQuarterly,
        kTwiceAYear,
        kAnnually,
    };
    // How due occurrences are entered; only "with reminder" carries the alarm days.
    enum EntryType : int { kEntryManual, kEntryAutomatic, kEntryWithReminder };
    // Repeats for ever.
    static constexpr int kRepeatForever = 65535;
    // The next date of a series that has ended.
    static const Date kDistantFuture;

    // The date after `date` at `frequency`; the distant future for "Once" and unknown codes, which
    // end the series.
    static Date nextDateFrom(Date date, int frequency, Date originalDate);
    static Date incrementWeekly(Date date, int weekCount);
    static Date incrementDaily(Date date, int dayCount);
    static Date incrementMonthly(Date date, int monthCount, Date originalDate);
    // The twice-a-month rule.
    static Date incrementEveryTwoWeeks(Date date, Date originalDate);

    // A new, unsaved monthly schedule for ever from now, with a saved new template in the account.
    static Pointer createForAccount(const std::shared_ptr<FKDAccount>& account);
    // A schedule made without a template gets an empty one.
    void postCreate(const Value::Dictionary& initialValues) override;
    // The template goes with its schedule: left behind, it would stay in the file and go to the phone.
    void deleteRecord() override;

    // Enters the template's transaction on that date (unless skipping) and moves the series one step.
    void recordForDate(Date date, bool skip);
    void recordForDate(Date date) { recordForDate(date, false); }
    void skipForDate(Date date) { recordForDate(date, true); }

    // Its last occurrence is behind it: nothing falls due any more.
    bool hasEnded() const { return nextDate() == kDistantFuture; }

    static std::string frequencyText(int frequency);
    std::string frequencyAsText() const { return frequencyText(frequency()); }
    int compare(const FKDScheduledTransaction& other) const;

private:
    void enterTransaction(Date date);
    void advance();
};

// The number of days of the month of `date` in the local zone.
int DaysInMonthForDate(Date date);
