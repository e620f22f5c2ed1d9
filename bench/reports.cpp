// A category report over generated households in 10 accounts: at 100,000 transactions against a plain
// SQL GROUP BY of the same transactions by category, and its growth to 500,000 transactions, which a
// calculation that walks each transaction once keeps near x5. With --million
// (build/release/bench/reports --million) also the household of 1,000,000 transactions, against its own
// limit and its growth from 100,000; not run in CI, as its household takes a while to generate. The
// first calculation after opening, which reads every transaction record, is shown beside them.
// Measured in five runs at loads of 8 to 18: 3.2-5.0 ms at 100,000 (25.2-41.5 ms while each row held
// its transaction and the splits were read at every calculation), x2.9-5.2 to 500,000, median x4.7
// (x5.8-8.1, median x6.3 before); once with --million 35.5 ms and x10.0. The first calculation grows
// x5.7-9.8 (x5.6-7.6 before), as opening the document's records does. With rows of 32 bytes instead of
// 64, five runs alternating with the build before at a load of about 20: 2.8-4.9 ms at 100,000, median
// 2.9 (3.1-3.3), 11.6-14.2 ms at 500,000, median 12.9 (14.1-15.1, median 14.8), x2.6-4.9, median x4.0
// (x4.4-4.7, median x4.6); once with --million 27.5 ms and x8.9. The run fails when a figure misses its
// limit.
#include "BenchTimer.h"
#include "CategoryGroupBy.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKReports.h"
#include "ScratchFolder.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kSmall = 100000;
constexpr int kLarge = 500000;
constexpr int kMillion = 1000000;
constexpr int kAccounts = 10;
constexpr int kRuns = 10;
// The first calculation reads every transaction record; later ones read the report's compact copy.
constexpr double kLimitMs = 50.0;
constexpr double kGroupByLimit = 1.0;
constexpr double kGrowthLimit = 5.5;
constexpr double kMillionLimitMs = 300.0;
constexpr double kMillionGrowthLimit = 10.5;

void generate(const std::string& path, int transactions) {
    FKDocumentDatabase document(path);
    FKHouseholdGenerator::generate(transactions, kAccounts, 42);
}

struct Figures {
    double first = 0;       // the first calculation after opening
    double calculation = 0; // best of the later ones
    double plain = 0;       // best GROUP BY, run alternately with them
    size_t rows = 0;
    bool failed = false;
};

Figures measure(const std::string& path) {
    FKDocumentDatabase document(path, FKDocumentDatabase::Intent::OpenExisting);
    FKReports reports;
    reports.setGroupBy(FKReports::kByCategory);
    reports.setAmounts(FKReports::kExpense);
    reports.setAccounts(FKDAccount::accounts());
    Figures figures;
    figures.first = bestMilliseconds(1, [&] { reports.calculate(); });
    volatile double sink = 0.0;
    auto [calculation, plain] = bestAlternating(
        kRuns, [&] { reports.calculate(); }, [&] { sink = groupBy(document); });
    figures.calculation = calculation;
    figures.plain = plain;
    figures.rows = reports.reportItems().size();
    figures.failed = reports.calculationFailed();
    return figures;
}

bool limit(const char* what, double ms, double limitMs) {
    bool ok = ms <= limitMs;
    std::printf("%-40s %9.1f ms   limit %9.1f ms %s\n", what, ms, limitMs, ok ? "ok" : "OVER");
    return ok;
}

bool growth(const char* what, double ms, double baselineMs, double limitRatio) {
    report(what, ms, baselineMs, limitRatio);
    return ms <= baselineMs * limitRatio;
}
} // namespace

int main(int argc, char** argv) {
    bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
    ScratchFolder folder;
    std::string small = folder.file("small.fkdatabase"), large = folder.file("large.fkdatabase");
    generate(small, kSmall);
    generate(large, kLarge);

    Figures hundred = measure(small);
    Figures five = measure(large);
    report("category report against SQL GROUP BY", hundred.calculation, hundred.plain, kGroupByLimit);
    std::printf("%-40s %9.1f ms   first %9.1f ms   limit %9.1f ms %s (%zu rows)\n",
                "category report (100,000 transactions)", hundred.calculation, hundred.first, kLimitMs,
                hundred.calculation <= kLimitMs ? "ok" : "OVER", hundred.rows);
    bool ok = !hundred.failed && !five.failed && hundred.calculation <= kLimitMs &&
              hundred.calculation <= kGroupByLimit * hundred.plain;
    ok = growth("category report 500,000 against 100,000", five.calculation, hundred.calculation,
                kGrowthLimit) &&
         ok;
    // Not held to the limit: it waits on reading every record, as opening the document does.
    std::printf("%-40s %9.1f ms   baseline %9.1f ms   ratio %.2f (the records read)\n",
                "first report 500,000 against 100,000", five.first, hundred.first,
                five.first / hundred.first);
    if (million) {
        std::string huge = folder.file("million.fkdatabase");
        generate(huge, kMillion);
        Figures thousandK = measure(huge);
        ok = !thousandK.failed && ok;
        ok = limit("category report (1,000,000 transactions)", thousandK.calculation, kMillionLimitMs) && ok;
        ok = growth("category report 1,000,000 against 100,000", thousandK.calculation, hundred.calculation,
                    kMillionGrowthLimit) &&
             ok;
    }
    return ok ? 0 : 1;
}
