#pragma once

#include "FKDocumentDatabase.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

// The baseline of the category report: signed sums per category of the register transactions that are neither
// void nor transfers.
inline constexpr const char* kGroupBy =
    "SELECT t.category_id, sum(CASE WHEN y.debit_type THEN -t.amount ELSE t.amount END) "
    "FROM transactions t LEFT JOIN transaction_types y ON y.identifier = t.type_id "
    "WHERE t.deleted = 0 AND t.kind = 0 AND t.status <> 3 AND t.transfer_uid IS NULL "
    "GROUP BY t.category_id";

inline double groupBy(FKDocumentDatabase& document) {
    auto statement = document.database()->createStatement(kGroupBy);
    double total = 0.0;
    while (statement->step())
        total += statement->doubleValue(1);
    return total;
}
