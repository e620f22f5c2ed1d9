/*
 * Orders two date keys by handing their transactions to compareForBalanceOrder.
 */
#include "FKTransactionDate.h"

#include "FKDTransaction.h"

int FKTransactionDate::compare(const FKTransactionDate& other) const {
    return _transaction->compareForBalanceOrder(*other._transaction);
}
