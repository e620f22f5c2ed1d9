/*
 * Steps a repeating transaction through its due dates and enters a copy of its model transaction
 * in the model's account. Recording enters the copy unless skipped, then moves the next date on
 * and saves. The next date is computed from the current one by frequency, with the original date
 * deciding the day of the month where months differ in length. A schedule that has run out is
 * parked at the distant future. Deleting the schedule also deletes its model.
 */
#include "FKDScheduledTransaction.h"

#include "FKBundle.h"
#include "FKDAccount.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "LocalCalendar.h"
#include "Localized.h"

#include <array>
#include <vector>

namespace {
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` runs from 1 to 12; it indexes the table unchecked.
int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

Date midnight(int year, int month, int day) {
    return LocalCalendar::date({year, month, day, 0, 0, 0});
}

} // namespace

// The platform's distant future: 4001-01-01 00:00:00 UTC.
const Date FKDScheduledTransaction::kDistantFuture(63113904000.0);

int DaysInMonthForDate(Date date) {
    DateComponents c = LocalCalendar::components(date);
    return daysInMonth(c.year, c.month);
}

// Only the monthly and twice-a-month steps look at `originalDate`. A frequency code without a case
// gets the distant future, so it never comes due in practice.
Date FKDScheduledTransaction::nextDateFrom(Date date, int frequency, Date originalDate) {
    switch (frequency) {
    case kWeekly:
        return incrementWeekly(date, 1);
    case kEveryTwoWeeks:
        return incrementWeekly(date, 2);
    case kTwiceAMonth:
        return incrementEveryTwoWeeks(date, originalDate);
    case kEveryFourWeeks:
        return incrementWeekly(date, 4);
    case kMonthly:
        return incrementMonthly(date, 1, originalDate);
    case kEveryTwoMonths:
        return incrementMonthly(date, 2, originalDate);
    case kQuarterly:
        return incrementMonthly(date, 3, originalDate);
    case kTwiceAYear:
        return incrementMonthly(date, 6, originalDate);
    case kAnnually:
        return incrementMonthly(date, 12, originalDate);
    default:
        return kDistantFuture;
    }
}

Date FKDScheduledTransaction::incrementWeekly(Date date, int weekCount) {
    return incrementDaily(date, 7 * weekCount);
}

Date FKDScheduledTransaction::incrementDaily(Date date, int dayCount) {
    return LocalCalendar::addingDays(date, dayCount);
}

Date FKDScheduledTransaction::incrementMonthly(Date date, int monthCount, Date originalDate) {
    DateComponents d = LocalCalendar::components(date);
    // Months are counted from zero so that division carries the year: November 2023 plus 3 gives
    // 24289, which is year 2024, remainder 1, February.
    int months = d.year * 12 + (d.month - 1) + monthCount;
    int year = months / 12, month = months % 12 + 1;
    int targetDays = daysInMonth(year, month);
    int originalDays = DaysInMonthForDate(originalDate);
    // A day too large for the target month becomes its last day: 31 January goes to 28 or 29
    // February. A day equal to the length of the original date's month also goes to the last day:
    // with an original of 30 April, 30 April goes to 31 May.
    int day = d.day > targetDays || d.day == originalDays ? targetDays : d.day;
    return midnight(year, month, day);
}

Date FKDScheduledTransaction::incrementEveryTwoWeeks(Date date, Date originalDate) {
    int od = LocalCalendar::components(originalDate).day;
    DateComponents d = LocalCalendar::components(date);
    int cd = d.day;
    // Within three days of the original day, the date counts as the original one of the pair and
    // steps to the other. The margin covers shortened months: an original 31st that fell on 28
    // February still matches.
    if (od > cd - 4 && od < cd + 4) {
        if (od == 15) return midnight(d.year, d.month, daysInMonth(d.year, d.month));
        if (od == 14 && d.month == 2) return incrementDaily(date, isLeapYear(d.year) ? 15 : 14);
        if (od == 16 && d.month != 2)
            return incrementDaily(date, daysInMonth(d.year, d.month) == 30 ? 15 : 16);
        // The 16th in February steps 15 days whether or not the year is a leap year, as the handheld does.
        return incrementDaily(date, 15);
    }
    // Otherwise the date is the other one of the pair and returns to the original day, in the next
    // month if it is past the 15th: for an original 5th, 20 March goes to 5 April; for an original
    // 20th, 5 April goes to 20 April.
    int year = d.year, month = d.month;
    if (cd > 15 && ++month > 12) {
        month = 1;
        ++year;
    }
    return midnight(year, month, std::min(od, daysInMonth(year, month)));
}

// The titles by frequency code are the bundle's, read once.
std::string FKDScheduledTransaction::frequencyText(int frequency) {
    static const std::vector<std::string> titles = FKBundle::stringList("frequencies");
    if (frequency < 0 || frequency >= static_cast<int>(titles.size())) return "";
    return localized(titles[static_cast<size_t>(frequency)]);
}

int FKDScheduledTransaction::compare(const FKDScheduledTransaction& other) const {
    return FKDCompareValues(frequency(), other.frequency());
}

// Creating and recording

FKDScheduledTransaction::Pointer
FKDScheduledTransaction::createForAccount(const std::shared_ptr<FKDAccount>& account) {
    // The model is saved before its identifier goes into the schedule that refers to it.
    auto model = account->createScheduledTransaction();
    model->save();
    Date now = Date::now();
    return create({{"transactionId", model->identifier()},
                   {"nextDate", now},
                   {"frequency", kMonthly},
                   {"repeatCount", kRepeatForever}});
}

void FKDScheduledTransaction::postCreate(const Value::Dictionary& /*initialValues*/) {
    if (!transaction()) setTransaction(FKDTransaction::create({{"kind", FKDTransaction::kKindScheduled}}));
}

void FKDScheduledTransaction::deleteRecord() {
    // Fetched before the schedule is deleted, while the link can still be followed; the check
    // below keeps a model already deleted from being deleted again.
    auto model = transaction();
    FKDScheduledTransactionGenerated::deleteRecord();
    if (model && !model->deleted()) model->deleteRecord();
}

// `date` dates only the entered transaction; the schedule advances from its own next date, even
// when skipped or when there is no account to enter into.
void FKDScheduledTransaction::recordForDate(Date date, bool skip) {
    if (!skip) enterTransaction(date);
    advance();
    save();
}

// The type, payee and memo come before the category: a transfer category makes the partner at once,
// and the partner takes the type opposite to this one.
void FKDScheduledTransaction::enterTransaction(Date date) {
    auto model = transaction();
    auto account = model ? model->account() : nullptr;
    if (!account) return;
    auto entered = account->createTransaction();
    entered->setDate(date);
    entered->setAmount(model->amount());
    entered->setType(model->type());
    entered->setPayeeName(model->payeeName());
    entered->setMemo(model->memo());
    if (!model->hasSplits()) {
        entered->setCategoryAndAdjustTransfer(model->category());
        entered->setTransactionClass(model->transactionClass());
    } else {
        int index = 0;
        for (const auto& split : model->splits())
            entered->updateSplitAtIndex(index++, split->category(), split->splitClass(), split->memo(),
                                        split->amount());
    }
    if (account->isCheckingAccount()) {
        int number = account->nextCheckNumber();
        entered->setCheckNumber(number);
        account->setLastCheckNumber(number);
        account->save();
    }
    entered->save();
}

// A count of 1 drops to 0 and ends the schedule, so a count of 3 allows three recordings, skipped
// ones included.
void FKDScheduledTransaction::advance() {
    if (repeatCount() != kRepeatForever) {
        setRepeatCount(repeatCount() - 1);
        if (repeatCount() < 1) {
            setNextDate(kDistantFuture);
            return;
        }
    }
    auto current = nextDate();
    setNextDate(current ? nextDateFrom(*current, frequency(), date().value_or(*current)) : kDistantFuture);
}
