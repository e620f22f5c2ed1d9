#pragma once

#include "FKUpcomingTransaction.h"

#include <optional>
#include <vector>

class FKDScheduledTransaction;

// The occurrences of every scheduled transaction up to a cut-off date, by date. The due list holds
// those up to now; the reminder list those whose reminder (next date less the alarm days) has come.
class FKUpcomingList {
public:
    // Durations of the upcoming sheet: up to today, a week, two or three weeks, one, two, three or
    // six months, a year.
    static constexpr int kDurationCount = 9;

    // Midnight of `date`'s day plus the duration; codes 0 and above 8 add nothing.
    static Date cutOffDate(Date date, int duration);
    static FKUpcomingList dueOn(Date date);
    static FKUpcomingList due();
    static FKUpcomingList remindOn(Date date);
    static FKUpcomingList remind();

    void fillUntilDate(Date cutOff, bool forRemind = false);
    // The date that follows occurrence `numTimes` (counted from 1) of the series, whose date it starts
    // from (none: the first occurrence), or none when that occurrence lies past the cut-off or past the
    // repeat count. A series without a next step ("Once", an ended series) gives the distant future.
    static std::optional<Date> nextUpcomingTransaction(const FKDScheduledTransaction& scheduled,
                                                       std::optional<Date> fromDate, Date cutOff,
                                                       int numTimes, bool forRemind = false);

    size_t count() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const FKUpcomingTransaction& upcomingTransactionAtIndex(size_t index) const { return _items.at(index); }

    // Records every listed occurrence in list order, each moving its series one step; with
    // `automaticOnly`, only those of entry type automatic.
    void recordAll(bool automaticOnly = false);

private:
    void fillSeries(const std::shared_ptr<FKDScheduledTransaction>& scheduled, Date cutOff, bool forRemind);

    std::vector<FKUpcomingTransaction> _items;
};
