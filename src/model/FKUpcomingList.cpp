/*
 * Builds the list of scheduled occurrences up to a cut-off and can then record them. The factories
 * fill a new list, fillUntilDate takes each schedule through fillSeries, and
 * nextUpcomingTransaction decides at each step whether the occurrence still counts. The items keep
 * their own dates, so the list stays as filled while recording moves the schedules on.
 */
#include "FKUpcomingList.h"

#include "FKDScheduledTransaction.h"
#include "LocalCalendar.h"

#include <algorithm>
#include <array>

Date FKUpcomingList::cutOffDate(Date date, int duration) {
    struct Step {
        int days;
        int months;
    };
    static constexpr std::array<Step, kDurationCount> kSteps = {
        {{0, 0}, {7, 0}, {14, 0}, {21, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 6}, {0, 12}}};
    Date day = LocalCalendar::startOfDay(date);
    // Must come before the table lookup, since a negative code would turn into a huge index.
    if (duration <= 0 || duration >= kDurationCount) return day;
    const Step& step = kSteps[static_cast<size_t>(duration)];
    // A day count of zero marks a step in months: code 3 adds 21 days, code 8 adds twelve months.
    return step.days ? LocalCalendar::addingDays(day, step.days)
                     : LocalCalendar::addingMonths(day, step.months);
}

FKUpcomingList FKUpcomingList::dueOn(Date date) {
    FKUpcomingList list;
    list.fillUntilDate(date);
    return list;
}

FKUpcomingList FKUpcomingList::due() {
    return dueOn(Date::now());
}

FKUpcomingList FKUpcomingList::remindOn(Date date) {
    FKUpcomingList list;
    list.fillUntilDate(date, true);
    return list;
}

FKUpcomingList FKUpcomingList::remind() {
    return remindOn(Date::now());
}

void FKUpcomingList::fillUntilDate(Date cutOff, bool forRemind) {
    _items.clear();
    for (const auto& scheduled : FKDScheduledTransaction::scheduledTransactions())
        if (!forRemind || scheduled->entryType() == FKDScheduledTransaction::kEntryWithReminder)
            fillSeries(scheduled, cutOff, forRemind);
    // The series were appended one after another, so only this sort mixes them by date; ties keep
    // the order they were filled in.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const auto& a, const auto& b) { return a.compare(b) < 0; });
}

// An occurrence is listed only when it has a next step: the step is what says it lies before the
// cut-off and within the repeat count.
void FKUpcomingList::fillSeries(const std::shared_ptr<FKDScheduledTransaction>& scheduled, Date cutOff,
                                bool forRemind) {
    // The first item takes nextDate unchanged, time of day included, and isRecordable later tests
    // for equality with it.
    std::optional<Date> date = scheduled->nextDate();
    std::optional<Date> from;
    int n = 1;
    while (date) {
        std::optional<Date> next = nextUpcomingTransaction(*scheduled, from, cutOff, n, forRemind);
        if (next) {
            _items.emplace_back(scheduled, *date);
            ++n;
        }
        // With a repeat count of 2, n is 3 after two items, so the next call gives none and the
        // loop ends.
        from = next;
        date = next;
    }
}

std::optional<Date> FKUpcomingList::nextUpcomingTransaction(const FKDScheduledTransaction& scheduled,
                                                            std::optional<Date> fromDate, Date cutOff,
                                                            int numTimes, bool forRemind) {
    auto next = scheduled.nextDate();
    // Past this guard, *next exists whenever no start date was given.
    if (scheduled.repeatCount() < numTimes || (!fromDate && !next)) return std::nullopt;
    Date base = fromDate ? *fromDate : LocalCalendar::startOfDay(*next);
    // With 3 alarm days, an occurrence on the 10th passes a cut-off from the 7th on.
    if (forRemind && scheduled.entryType() == FKDScheduledTransaction::kEntryWithReminder)
        base = base.addingSeconds(-86400.0 * scheduled.alarmDaysBefore());
    if (base > cutOff) return std::nullopt;
    return FKDScheduledTransaction::nextDateFrom(base, scheduled.frequency(),
                                                 scheduled.date().value_or(base));
}

// Dates ascend within a series, so its earlier occurrences are recorded before its later ones.
void FKUpcomingList::recordAll(bool automaticOnly) {
    for (const auto& item : _items)
        if (!automaticOnly ||
            item.scheduledTransaction()->entryType() == FKDScheduledTransaction::kEntryAutomatic)
            item.scheduledTransaction()->recordForDate(item.date());
}
