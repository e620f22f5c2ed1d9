/*
 * Ties a schedule, which must not be null, to one date and passes reading, recording and skipping
 * on to it.
 */
#include "FKUpcomingTransaction.h"

#include "FKDNameComparison.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"

FKUpcomingTransaction::FKUpcomingTransaction(std::shared_ptr<FKDScheduledTransaction> scheduledTransaction,
                                             Date date)
    : _scheduled(std::move(scheduledTransaction)), _date(date) {}

std::string FKUpcomingTransaction::payee() const {
    // A schedule without a template transaction gives an empty name here and 0.0 in amount().
    auto model = _scheduled->transaction();
    return model ? model->payeeName() : std::string();
}

double FKUpcomingTransaction::amount() const {
    auto model = _scheduled->transaction();
    return model ? model->amount() : 0.0;
}

bool FKUpcomingTransaction::isRecordable() const {
    // False when the schedule has no next date, and false again once the schedule has moved past
    // this occurrence.
    return _scheduled->nextDate() == _date;
}

void FKUpcomingTransaction::record() const {
    _scheduled->recordForDate(_date);
}

void FKUpcomingTransaction::skip() const {
    _scheduled->skipForDate(_date);
}

int FKUpcomingTransaction::compare(const FKUpcomingTransaction& other) const {
    if (int byDate = FKDCompareValues(_date, other._date)) return byDate;
    return _scheduled->compare(*other._scheduled);
}
