#pragma once

#include <memory>

class FKDTransaction;

// The sort key of a table column bound to a transaction's date: it orders the rows in balance order
// (date, then type name or check number, then UID).
class FKTransactionDate {
public:
    explicit FKTransactionDate(std::shared_ptr<FKDTransaction> transaction)
        : _transaction(std::move(transaction)) {}

    const std::shared_ptr<FKDTransaction>& transaction() const { return _transaction; }
    // Negative, zero or positive.
    int compare(const FKTransactionDate& other) const;

private:
    std::shared_ptr<FKDTransaction> _transaction;
};
