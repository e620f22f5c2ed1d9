/*
 * Runs schedules of a savings account through the list of their occurrences up to a cut-off date.
 * A test saves a schedule, fills a list until the horizon and compares what it holds; recording
 * occurrences then enters transactions in the account and moves the schedule's next date on. The
 * results depend on the fixture's fixed time and its Berlin zone, since due() and remind() are
 * given no date.
 */
#include "FKUpcomingList.h"
#include "FKDScheduledTransaction.h"
#include "LocalDates.h"
#include "MoneyModelTest.h"
#include "PVDateRange.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {
using S = FKDScheduledTransaction;

std::vector<std::string> dates(const FKUpcomingList& list) {
    std::vector<std::string> result;
    for (size_t i = 0; i < list.count(); ++i)
        result.push_back(text(list.upcomingTransactionAtIndex(i).date()));
    return result;
}

// Berlin, with "now" at 2025-05-20 12:00 there and a savings account for the schedules.
class FKUpcomingListTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        _savings = account("Savings");
    }

    // Date and next date both start at the same day, so the series begins with nothing recorded. A
    // test that changes the schedule further has to save it again.
    S::Pointer schedule(Date next, int frequency, int repeatCount = S::kRepeatForever) {
        auto scheduled = S::createForAccount(_savings);
        auto model = scheduled->transaction();
        model->setType(withdrawal());
        model->setAmount(700.0);
        model->setPayeeName("Rent");
        model->save();
        scheduled->setDate(next);
        scheduled->setNextDate(next);
        scheduled->setFrequency(frequency);
        scheduled->setRepeatCount(repeatCount);
        scheduled->save();
        return scheduled;
    }

    size_t entered() const {
        return _savings->transactionsInDateRange(PVDateRange(Date(-1e12), Date(1e12))).size();
    }

    // Members are built in this order: the zone must be set before day() turns local noon into an
    // instant.
    TimeZoneScope _zone{"Europe/Berlin"};
    FixedClock _now{day(2025, 5, 20, 12)};
    FKDAccount::Pointer _savings;
};
} // namespace

TEST_F(FKUpcomingListTest, CutOffDatesCountCalendarDaysAndMonthsFromMidnight) {
    // The index is the cut-off code: 0 and 9 give the day itself, 1 to 3 that many weeks, 4 to 6
    // one to three months, 7 six months and 8 a year.
    const std::vector<std::string> fromMay = {
        "2025-05-20 00:00", "2025-05-27 00:00", "2025-06-03 00:00", "2025-06-10 00:00", "2025-06-20 00:00",
        "2025-07-20 00:00", "2025-08-20 00:00", "2025-11-20 00:00", "2026-05-20 00:00", "2025-05-20 00:00"};
    // Berlin's 30 March has 23 hours, so adding 7 × 86400 seconds to midnight of the 29th would
    // give 01:00 on 5 April instead of midnight.
    const std::vector<std::string> acrossDst = {
        "2025-03-29 00:00", "2025-04-05 00:00", "2025-04-12 00:00", "2025-04-19 00:00", "2025-04-29 00:00",
        "2025-05-29 00:00", "2025-06-29 00:00", "2025-09-29 00:00", "2026-03-29 00:00", "2025-03-29 00:00"};
    for (int code = 0; code <= 9; ++code) {
        EXPECT_EQ(text(FKUpcomingList::cutOffDate(Date::now(), code)), fromMay[size_t(code)]) << code;
        EXPECT_EQ(text(FKUpcomingList::cutOffDate(day(2025, 3, 29, 12), code)), acrossDst[size_t(code)])
            << code;
    }
}

TEST_F(FKUpcomingListTest, AnOverdueSeriesListsEachMonthAndRecordAllCatchesUp) {
    auto rent = schedule(day(2025, 2, 10, 9), S::kMonthly);
    FKUpcomingList list;
    list.fillUntilDate(FKUpcomingList::cutOffDate(Date::now(), 0));
    EXPECT_EQ(dates(list), (std::vector<std::string>{"2025-02-10 09:00", "2025-03-10 00:00",
                                                     "2025-04-10 00:00", "2025-05-10 00:00"}));
    // Just the head of a series can be recorded at first; recordAll() below still gets through all
    // four, up to 10 June, which lies after today.
    for (size_t i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.upcomingTransactionAtIndex(i).isRecordable(), i == 0) << i;
    EXPECT_EQ(list.upcomingTransactionAtIndex(0).payee(), "Rent");
    EXPECT_EQ(list.upcomingTransactionAtIndex(0).amount(), 700.0);

    list.recordAll();
    EXPECT_EQ(entered(), 4u);
    EXPECT_EQ(text(*rent->nextDate()), "2025-06-10 00:00");
    EXPECT_TRUE(FKUpcomingList::due().empty());
}

TEST_F(FKUpcomingListTest, TheRepeatCountLimitsTheSeriesAndEqualDatesGoByFrequency) {
    // Code 8 puts the horizon at 2026-05-20, so an endless monthly series from 25 May gives twelve
    // dates, the last on 2026-04-25.
    Date horizon = FKUpcomingList::cutOffDate(Date::now(), 8);
    const std::pair<int, size_t> cases[] = {{3, 3}, {S::kRepeatForever, 12}, {0, 0}};
    for (auto [repeatCount, expected] : cases) {
        auto scheduled = schedule(day(2025, 5, 25), S::kMonthly, repeatCount);
        FKUpcomingList list;
        list.fillUntilDate(horizon);
        EXPECT_EQ(list.count(), expected) << repeatCount;
        scheduled->deleteRecord();
    }

    // The annual schedule is made first, so the weekly one in front shows that frequency, not
    // creation, decides.
    schedule(day(2025, 5, 20, 8), S::kAnnually);
    schedule(day(2025, 5, 20, 8), S::kWeekly);
    FKUpcomingList today = FKUpcomingList::due();
    ASSERT_EQ(today.count(), 2u);
    EXPECT_EQ(today.upcomingTransactionAtIndex(0).scheduledTransaction()->frequency(), S::kWeekly);
    EXPECT_EQ(today.upcomingTransactionAtIndex(1).scheduledTransaction()->frequency(), S::kAnnually);
}

TEST_F(FKUpcomingListTest, AOnceSeriesListsOneOccurrenceAndRecordingItEndsTheSeries) {
    auto once = schedule(day(2025, 5, 22), S::kOnce);
    FKUpcomingList list;
    list.fillUntilDate(FKUpcomingList::cutOffDate(Date::now(), 8));
    ASSERT_EQ(dates(list), std::vector<std::string>{"2025-05-22 00:00"});
    list.upcomingTransactionAtIndex(0).record();
    EXPECT_EQ(once->nextDate(), S::kDistantFuture);
    // Filling again replaces the old contents, and the distant next date lies past the horizon.
    list.fillUntilDate(FKUpcomingList::cutOffDate(Date::now(), 8));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(entered(), 1u);
}

TEST_F(FKUpcomingListTest, AReminderSeriesIsRemindedFromItsAlarmDateOn) {
    struct Case {
        Date next;
        int entryType;
        bool reminded;
    };
    // With an alarm five days ahead, 25 May is reminded from 20 May, which is today; 26 May has
    // its alarm on the 21st, and an automatic entry gives no reminder.
    const Case cases[] = {
        {day(2025, 5, 25), S::kEntryWithReminder, true},
        {day(2025, 5, 26), S::kEntryWithReminder, false},
        {day(2025, 5, 25), S::kEntryAutomatic, false},
    };
    for (const auto& c : cases) {
        auto scheduled = schedule(c.next, S::kMonthly);
        scheduled->setEntryType(c.entryType);
        scheduled->setAlarmDaysBefore(5);
        scheduled->save();
        EXPECT_EQ(FKUpcomingList::remind().count(), c.reminded ? 1u : 0u) << text(c.next) << c.entryType;
        EXPECT_TRUE(FKUpcomingList::due().empty());
        scheduled->deleteRecord();
    }
}
