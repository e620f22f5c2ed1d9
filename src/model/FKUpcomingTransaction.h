#pragma once

#include "Date.h"

#include <memory>
#include <string>

class FKDScheduledTransaction;

// One occurrence of a scheduled transaction on its date. Only the first of a series, the one on the
// schedule's next date, may be recorded, skipped or edited.
class FKUpcomingTransaction {
public:
    FKUpcomingTransaction(std::shared_ptr<FKDScheduledTransaction> scheduledTransaction, Date date);

    const std::shared_ptr<FKDScheduledTransaction>& scheduledTransaction() const { return _scheduled; }
    Date date() const { return _date; }
    // The template's payee name and amount.
    std::string payee() const;
    double amount() const;
    bool isRecordable() const;

    // Enters the template's transaction on this date, or only moves the series on.
    void record() const;
    void skip() const;
    // By date; on one date the lower frequency code first.
    int compare(const FKUpcomingTransaction& other) const;

private:
    std::shared_ptr<FKDScheduledTransaction> _scheduled;
    Date _date;
};
