/*
 * Checks how scheduled transactions step from date to date and what recording or skipping an
 * occurrence changes. The first tests call the date functions directly with fixed inputs. The
 * later ones share a fixture with a savings and a checking account: they build a schedule around a
 * template transaction, call recordForDate, and then look at the entered transactions, the repeat
 * count and the next date. Calendar dates depend on the time zone, so tests that compare
 * calculated dates set one before building them.
 */
#include "FKDScheduledTransaction.h"
#include "LocalDates.h"
#include "MoneyModelTest.h"
#include "PVDateRange.h"
#include "SqlFile.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The dates a schedule steps through from `start`, the original date being `start`.
std::vector<std::string> steps(int frequency, Date start, int count) {
    std::vector<std::string> result;
    Date next = start;
    for (int i = 0; i < count; ++i) {
        // Each result is fed back in while start stays fixed, because the rule needs the original
        // day as well. Twice a month from 16 February first gives 3 March, and only the original
        // 16 leads from there to 16 March.
        next = FKDScheduledTransaction::nextDateFrom(next, frequency, start);
        result.push_back(text(next));
    }
    return result;
}

// The length of expected also sets how many steps are taken, so a row can list as many dates as
// its rule needs.
struct Case {
    const char* what;
    int frequency;
    Date start;
    std::vector<std::string> expected;
};
} // namespace

// Monthly steps go on from the date last reached: 31 January gives 28 February and then 28 March,
// not the 31st. From 30 April, however, the steps keep to the month's end with 31 May, 30 June and
// 31 July. Monthly steps also drop the time of day, so 15 January 09:00 leads to 15 February
// 00:00.
TEST(FKDScheduledTransaction, NextDatesFollowTheHandheldsRules) {
    // Berlin changes its clocks on 29 March and 25 October 2026, within the weekly rows. Adding 7
    // times 86400 seconds to 25 March 09:00 would give 10:00 on 1 April, so the expected 09:00
    // calls for calendar days, not seconds.
    TimeZoneScope zone("Europe/Berlin");
    using S = FKDScheduledTransaction;
    // Twice a month can keep or drop the time: 1 January 08:00 gives the 16th at 08:00, then 1
    // February at midnight. February needs care, as the 14th stops at the 28th while the 16th runs
    // over into 3 March.
    const std::vector<Case> cases = {
        {"monthly mid-month", S::kMonthly, day(2026, 1, 15, 9), {"2026-02-15 00:00", "2026-03-15 00:00"}},
        {"monthly from the 31st sticks to the 28th",
         S::kMonthly,
         day(2026, 1, 31),
         {"2026-02-28 00:00", "2026-03-28 00:00"}},
        {"monthly from the 31st in a leap year",
         S::kMonthly,
         day(2028, 1, 31),
         {"2028-02-29 00:00", "2028-03-29 00:00"}},
        {"monthly from April 30",
         S::kMonthly,
         day(2026, 4, 30),
         {"2026-05-31 00:00", "2026-06-30 00:00", "2026-07-31 00:00"}},
        {"quarterly from November 30", S::kQuarterly, day(2026, 11, 30), {"2027-02-28 00:00"}},
        {"twice a month on the 15th",
         S::kTwiceAMonth,
         day(2026, 1, 15),
         {"2026-01-31 00:00", "2026-02-15 00:00", "2026-02-28 00:00"}},
        {"twice a month on the 1st",
         S::kTwiceAMonth,
         day(2026, 1, 1, 8),
         {"2026-01-16 08:00", "2026-02-01 00:00"}},
        {"twice a month on the 31st",
         S::kTwiceAMonth,
         day(2026, 1, 31),
         {"2026-02-15 00:00", "2026-02-28 00:00", "2026-03-15 00:00", "2026-03-31 00:00"}},
        {"twice a month on the 14th in February", S::kTwiceAMonth, day(2026, 2, 14), {"2026-02-28 00:00"}},
        {"twice a month on the 16th in February",
         S::kTwiceAMonth,
         day(2026, 2, 16),
         {"2026-03-03 00:00", "2026-03-16 00:00"}},
        {"weekly across the spring DST change keeps the time",
         S::kWeekly,
         day(2026, 3, 25, 9),
         {"2026-04-01 09:00", "2026-04-08 09:00"}},
        {"every two weeks across the autumn change",
         S::kEveryTwoWeeks,
         day(2026, 10, 20, 23),
         {"2026-11-03 23:00"}},
        {"annually from February 29",
         S::kAnnually,
         day(2028, 2, 29),
         {"2029-02-28 00:00", "2030-02-28 00:00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steps(c.frequency, c.start, static_cast<int>(c.expected.size())), c.expected) << c.what;
}

// A code without a following date gives kDistantFuture rather than an error, the same value that
// marks a finished series in the recording tests. Its text is empty for 10 and -1.
TEST(FKDScheduledTransaction, OnceAndUnknownCodesEndInTheDistantFuture) {
    for (int code : {0, 10, -1})
        EXPECT_EQ(FKDScheduledTransaction::nextDateFrom(Date(0), code, Date(0)),
                  FKDScheduledTransaction::kDistantFuture)
            << code;
    EXPECT_EQ(FKDScheduledTransaction::frequencyText(10), "");
    EXPECT_EQ(FKDScheduledTransaction::frequencyText(-1), "");
    EXPECT_EQ(FKDScheduledTransaction::frequencyText(3), "Twice a month");
}

// 2000 is divisible by 400 and so a leap year; 2100 is divisible by 100 but not by 400 and is not.
TEST(FKDScheduledTransaction, DaysInMonthFollowTheGregorianRule) {
    TimeZoneScope zone("America/New_York");
    EXPECT_EQ(DaysInMonthForDate(day(2026, 4, 10)), 30);
    EXPECT_EQ(DaysInMonthForDate(day(2000, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthForDate(day(2100, 2, 10)), 28);
    EXPECT_EQ(DaysInMonthForDate(day(2026, 12, 31, 23)), 31);
}

namespace {
// Schedules over a savings account and a checking account with check number 100 used last.
class FKDScheduledTransactionRecordingTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        _savings = account("Savings");
        _checking = FKDAccount::create({{"name", "Checking"}, {"typeIndex", 0}});
        _checking->setLastCheckNumber(100);
        // The account needs its own category here, because the transfer test makes a transfer by
        // giving the template that category.
        _checking->saveAndUpdateCategory();
    }

    // Returns a monthly schedule that is not yet saved, around a template that is. Both dates are
    // 31 January 2026, so a single step leads to 28 February. The amount is a positive 40 for
    // withdrawals and deposits alike; the type carries the direction.
    FKDScheduledTransaction::Pointer schedule(const FKDAccount::Pointer& account,
                                              const FKDTransactionType::Pointer& type, int repeatCount) {
        auto schedule = FKDScheduledTransaction::createForAccount(account);
        auto model = schedule->transaction();
        model->setType(type);
        model->setAmount(40.0);
        model->setPayeeName("Landlord");
        model->setMemo("rent");
        model->save();
        schedule->setDate(day(2026, 1, 31));
        schedule->setNextDate(day(2026, 1, 31));
        schedule->setRepeatCount(repeatCount);
        return schedule;
    }

    // 1e12 seconds is more than 31,000 years each way, so the range takes in all dates entered
    // here. Templates do not appear in the result, although they are saved with the same account.
    static std::vector<FKDTransaction::Pointer> entered(const FKDAccount::Pointer& account) {
        return account->transactionsInDateRange(PVDateRange(Date(-1e12), Date(1e12)));
    }

    FKDAccount::Pointer _savings, _checking;
};
} // namespace

// Creating saves the template but leaves the schedule itself new until it is saved or recorded.
// Even create() without an account supplies a template, so transaction() can be used at once.
TEST_F(FKDScheduledTransactionRecordingTest, CreatingGivesAMonthlyScheduleForEverWithASavedTemplate) {
    auto schedule = FKDScheduledTransaction::createForAccount(_savings);
    EXPECT_TRUE(schedule->newRecord());
    EXPECT_EQ(schedule->frequency(), FKDScheduledTransaction::kMonthly);
    EXPECT_EQ(schedule->repeatCount(), FKDScheduledTransaction::kRepeatForever);
    EXPECT_EQ(schedule->nextDate(), Date(kNow));
    ASSERT_TRUE(schedule->transaction());
    EXPECT_FALSE(schedule->transaction()->newRecord());
    EXPECT_EQ(schedule->transaction()->kind(), FKDTransaction::kKindScheduled);
    EXPECT_EQ(schedule->transaction()->account(), _savings);
    EXPECT_TRUE(FKDScheduledTransaction::create()->transaction()) << "a schedule without template gets one";
}

// Traces one call per row. A count of 3 that is skipped becomes 2 and the date moves to 28
// February; a count of 1 becomes 0 and the date goes to the distant future although the frequency
// is monthly. kRepeatForever stays as it is.
TEST_F(FKDScheduledTransactionRecordingTest, RecordingAndSkippingCountDownAndStep) {
    struct Case {
        const char* what;
        int repeatCount;
        bool skip;
        size_t enteredCount;
        int countAfter;
        Date nextAfter;
    };
    TimeZoneScope zone("Europe/Berlin");
    const std::vector<Case> cases = {
        {"the last occurrence ends the series", 1, false, 1, 0, FKDScheduledTransaction::kDistantFuture},
        {"for ever never counts down", FKDScheduledTransaction::kRepeatForever, false, 1,
         FKDScheduledTransaction::kRepeatForever, day(2026, 2, 28)},
        {"skipping enters nothing but counts and steps", 3, true, 0, 2, day(2026, 2, 28)},
    };
    for (const auto& c : cases) {
        // The rows share one account, so the difference is checked and not the total. Counting
        // before schedule() means a template wrongly listed as an entry would show up as one too
        // many.
        auto before = entered(_savings).size();
        auto s = schedule(_savings, withdrawal(), c.repeatCount);
        s->recordForDate(day(2026, 1, 31, 12), c.skip);
        EXPECT_EQ(entered(_savings).size() - before, c.enteredCount) << c.what;
        EXPECT_EQ(s->repeatCount(), c.countAfter) << c.what;
        EXPECT_EQ(s->nextDate(), c.nextAfter) << c.what;
        // The helper leaves the schedule unsaved, so this shows that recordForDate saves it, even
        // when skipping.
        EXPECT_FALSE(s->newRecord()) << c.what;
    }
}

TEST_F(FKDScheduledTransactionRecordingTest, AOnceScheduleEndsInTheDistantFutureAfterItsOccurrence) {
    TimeZoneScope zone("Europe/Berlin");
    // The cast gives the braced list a single element type. Code 10, which has no frequency text,
    // must end the series just as kOnce does, even with a repeat count of for ever.
    for (int frequency : {static_cast<int>(FKDScheduledTransaction::kOnce), 10}) {
        auto s = schedule(_savings, withdrawal(), FKDScheduledTransaction::kRepeatForever);
        s->setFrequency(frequency);
        s->recordForDate(day(2026, 1, 31, 12));
        EXPECT_EQ(s->nextDate(), FKDScheduledTransaction::kDistantFuture) << frequency;
        int64_t identifier = s->identifier();
        // Empties the registry so that find() reads the row, which proves that the distant date
        // survives being stored.
        FKDScheduledTransaction::existingObjects().clear();
        EXPECT_EQ(FKDScheduledTransaction::find(identifier)->nextDate(),
                  FKDScheduledTransaction::kDistantFuture)
            << frequency << ": read back";
    }
}

// The entry takes the date passed in, noon on 31 January, not the schedule's own midnight date.
// The check number is the account's last one plus one, 100 to 101, and the account's counter moves
// along with it.
TEST_F(FKDScheduledTransactionRecordingTest, RecordingCopiesTheTemplateAndNumbersChecks) {
    auto s = schedule(_checking, deposit(), FKDScheduledTransaction::kRepeatForever);
    s->transaction()->setCategoryAndAdjustTransfer(category("Rent"));
    s->recordForDate(day(2026, 1, 31, 12));
    auto list = entered(_checking);
    ASSERT_EQ(list.size(), 1u);
    auto t = list.front();
    EXPECT_EQ(t->date(), day(2026, 1, 31, 12));
    EXPECT_EQ(t->amount(), 40.0);
    EXPECT_EQ(t->type(), deposit());
    EXPECT_EQ(t->payeeName(), "Landlord");
    EXPECT_EQ(t->memo(), "rent");
    EXPECT_EQ(t->category(), category("Rent"));
    EXPECT_EQ(t->specific(), "101") << "a checking account numbers a deposit too";
    EXPECT_EQ(_checking->lastCheckNumber(), 101);
    EXPECT_FALSE(t->newRecord());
}

// Both sides of the transfer carry the same positive 40, so only the opposite type tells money
// going out from money coming in.
TEST_F(FKDScheduledTransactionRecordingTest, AScheduledTransfersPartnerTakesTheOppositeType) {
    const std::vector<std::pair<FKDTransactionType::Pointer, FKDTransactionType::Pointer>> cases = {
        {withdrawal(), deposit()}, {deposit(), withdrawal()}};
    for (const auto& [type, partnerType] : cases) {
        auto s = schedule(_savings, type, FKDScheduledTransaction::kRepeatForever);
        s->transaction()->setCategory(_checking->category());
        s->recordForDate(day(2026, 1, 31, 12));
        // On the second pass the account also holds the first pass's entry, so the last one is
        // taken; the type check at the end confirms it is the right one.
        auto t = entered(_savings).back();
        auto partner = t->transferTransaction();
        ASSERT_TRUE(partner) << type->name();
        EXPECT_EQ(partner->account(), _checking);
        EXPECT_EQ(partner->type(), partnerType) << type->name();
        EXPECT_EQ(partner->amount(), 40.0);
        EXPECT_EQ(partner->payeeName(), "Landlord");
        EXPECT_EQ(t->type(), type);
    }
}

// Deleting marks the template's row with deleted = 1 and keeps it in the table. Each pass uses an
// account of its own, so deleting that account leaves the fixture's accounts alone.
TEST_F(FKDScheduledTransactionRecordingTest, DeletingAScheduleDeletesItsTemplate) {
    const std::pair<const char*, std::function<void(FKDScheduledTransaction&)>> paths[] = {
        {"the schedule", [](FKDScheduledTransaction& s) { s.deleteRecord(); }},
        {"its account", [](FKDScheduledTransaction& s) { s.transaction()->account()->deleteAccount(); }},
    };
    for (const auto& [what, remove] : paths) {
        auto s = schedule(account(std::string("Spare ") + what), withdrawal(), 2);
        s->save();
        // Read before the removal, since the row is looked up by this identifier afterwards.
        int64_t model = s->transaction()->identifier();
        remove(*s);
        SqlFile file(_scratch.path());
        EXPECT_EQ(file.rows("SELECT deleted FROM transactions WHERE identifier = " + std::to_string(model)),
                  std::vector<std::string>{"1"})
            << what;
    }
}
