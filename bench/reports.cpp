// A category report over a generated household of 100,000 transactions in 10 accounts, against a
// plain SQL GROUP BY of the same transactions by category. The run fails when a figure misses its
// limit.
#include "BenchTimer.h"
#include "CategoryGroupBy.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKReports.h"
#include "ScratchFolder.h"

#include <cstdio>

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
// The first calculation reads every transaction record; later ones read the report's compact copy.
constexpr double kLimitMs = 50.0;
constexpr double kGroupByLimit = 1.0;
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
