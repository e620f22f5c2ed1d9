// A category report over a generated household of 100,000 transactions in 10 accounts, against a
// plain SQL GROUP BY of the same transactions by category. The run fails when a figure misses its
// limit.
#include "BenchTimer.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKReports.h"
#include "ScratchFolder.h"
#include "ZuSqliteStatement.h"

#include <cstdio>

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
// Measured 116-121 ms against 71-73 ms for the GROUP BY on a loaded machine: a report reads every
// transaction record, and that reading waits on memory.
constexpr double kLimitMs = 180.0;
constexpr double kGroupByLimit = 2.0;

// Signed sums per category of the register transactions that are neither void nor transfers.
constexpr const char* kGroupBy =
    "SELECT t.category_id, sum(CASE WHEN y.debit_type THEN -t.amount ELSE t.amount END) "
    "FROM transactions t LEFT JOIN transaction_types y ON y.identifier = t.type_id "
    "WHERE t.deleted = 0 AND t.kind = 0 AND t.status <> 3 AND t.transfer_uid IS NULL "
    "GROUP BY t.category_id";

double groupBy(FKDocumentDatabase& document) {
    auto statement = document.database()->createStatement(kGroupBy);
    double total = 0.0;
    while (statement->step())
        total += statement->doubleValue(1);
    return total;
}
} // namespace

int main() {
    ScratchFolder folder;
    FKDocumentDatabase document(folder.file("household.fkdatabase"));
    FKHouseholdGenerator::generate(kTransactions, kAccounts, 42);
    FKReports reports;
    reports.setGroupBy(FKReports::kByCategory);
    reports.setAmounts(FKReports::kExpense);
    reports.setAccounts(FKDAccount::accounts());

    double first = bestMilliseconds(1, [&] { reports.calculate(); });
    volatile double sink = 0.0;
    auto [calculation, plain] = bestAlternating(
        10, [&] { reports.calculate(); }, [&] { sink = groupBy(document); });
    report("category report against SQL GROUP BY", calculation, plain, kGroupByLimit);
    std::printf("%-40s %9.1f ms   first %9.1f ms   limit %9.1f ms %s (%zu rows)\n",
                "category report (100,000 transactions)", calculation, first, kLimitMs,
                calculation <= kLimitMs ? "ok" : "OVER", reports.reportItems().size());
    bool ok = !reports.calculationFailed() && calculation <= kLimitMs && calculation <= kGroupByLimit * plain;
    return ok ? 0 : 1;
}
