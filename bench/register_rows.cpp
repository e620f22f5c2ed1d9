// The register table's rows on a generated household of 100,000 transactions in 10 accounts, opened
// afresh: choosing an account, each keystroke of a filter word, choosing another account while a
// filter is active, and the first 40 rows' cells. Each figure stands beside a plain in-memory scan of
// the same rows; the run fails when a figure misses its limit.
//
// Last measured (Release, shared machine, 5 runs, best / median / worst): choosing 14.5 / 20.7 / 26.1
// ms, with a filter 20.5 / 23.0 / 35.5 ms, each keystroke 0.16 to 0.99 ms (typing on tests only the
// rows kept), the first cells 0.60 / 0.75 / 0.82 ms.
#include "BenchTimer.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDNameComparison.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKRegister.h"
#include "FKTransactionDataSource.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
constexpr int kFirstRows = 40;
constexpr double kChooseLimitMs = 50.0;
constexpr double kKeystrokeLimitMs = 100.0;
constexpr double kChooseFilteredLimitMs = 100.0;
constexpr double kCellsLimitMs = 5.0;
const char* const kWord = "groc";

using Rows = FKTransactionDataSource::Rows;

bool reportLimit(const char* what, double ms, double baselineMs, double limitMs) {
    bool ok = ms <= limitMs;
    std::printf("%-44s %9.2f ms   baseline %9.2f ms   limit %6.1f ms %s\n", what, ms, baselineMs, limitMs,
                ok ? "ok" : "OVER");
    return ok;
}

// The household's own accounts, as the register holds them.
std::vector<FKDAccount::Pointer> householdAccounts(const FKRegister& reg) {
    const auto& all = reg.accounts();
    return {all.end() - kAccounts, all.end()};
}

// The account's register transactions by date, from the records in memory.
Rows plainRows(FKDAccount& account) {
    Rows rows;
    for (const auto& t : account.transactions())
        if (t->kind() == FKDTransaction::kKindRegister) rows.push_back(t);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->compareByDate(*b) < 0; });
    return rows;
}

// The rows whose payee, memo or category holds the word.
size_t plainMatches(const Rows& rows, const std::string& word) {
    return std::count_if(rows.begin(), rows.end(), [&](const auto& t) {
        auto category = t->category();
        return FKDContainsText(t->payeeName(), word) || FKDContainsText(t->memo(), word) ||
               (category && FKDContainsText(category->fullName(), word));
    });
}

size_t cells(const Rows& rows, const FKRegister& reg) {
    size_t characters = 0;
    for (size_t i = 0; i < rows.size() && i < kFirstRows; ++i)
        for (const char* column : {"payeeName", "category", "realAmount", "balance"})
            characters += FKTransactionDataSource::objectValueForIdentifier(column, *rows[i], &reg)
                              .stringValue()
                              .size();
    return characters;
}

size_t plainCells(const Rows& rows, const FKRegister& reg) {
    size_t characters = 0;
    for (size_t i = 0; i < rows.size() && i < kFirstRows; ++i) {
        auto category = rows[i]->category();
        characters += rows[i]->payeeName().size() + (category ? category->fullName().size() : 0) +
                      (rows[i]->realAmount() < 0) + (reg.balanceAmountForTransaction(*rows[i]) < 0);
    }
    return characters;
}

// Each account chosen for the first time after the file was opened: the worst of them.
std::pair<double, double> chooseEach(const std::string& path, const std::string& word) {
    FKDocumentDatabase document(path);
    FKRegister& reg = *document.accountRegister();
    FKTransactionDataSource source(&reg);
    source.setFilterString(word);
    double worst = 0.0, worstPlain = 0.0;
    volatile size_t sink = 0;
    for (const auto& account : householdAccounts(reg)) {
        worstPlain = std::max(worstPlain, bestMilliseconds(1, [&] { sink = plainRows(*account).size(); }));
        worst = std::max(worst, bestMilliseconds(1, [&] { source.setAccount(account); }));
        sink = source.numberOfRows();
    }
    return {worst, worstPlain};
}
} // namespace

int main() {
    ScratchFolder folder;
    std::string path = folder.file("household.fkdatabase");
    {
        FKDocumentDatabase document(path);
        FKHouseholdGenerator::generate(kTransactions, kAccounts, 42);
    }
    bool ok = true;
    auto [choose, choosePlain] = chooseEach(path, "");
    ok &= reportLimit("choose an account (worst of 10)", choose, choosePlain, kChooseLimitMs);
    auto [filtered, filteredPlain] = chooseEach(path, kWord);
    ok &= reportLimit("choose an account, filter active (worst)", filtered, filteredPlain,
                      kChooseFilteredLimitMs);

    FKDocumentDatabase document(path);
    FKRegister& reg = *document.accountRegister();
    FKTransactionDataSource source(&reg);
    auto account = householdAccounts(reg).front();
    source.setAccount(account);
    Rows rows = plainRows(*account);
    volatile size_t sink = 0;
    std::string word(kWord);
    for (size_t length = 1; length <= word.size(); ++length) {
        std::string typed = word.substr(0, length);
        double best = 1e300, bestPlain = 1e300;
        for (int run = 0; run < 5; ++run) {
            source.setFilterString(word.substr(0, length - 1));
            bestPlain = std::min(bestPlain, bestMilliseconds(1, [&] { sink = plainMatches(rows, typed); }));
            best = std::min(best, bestMilliseconds(1, [&] { source.setFilterString(typed); }));
        }
        std::string what = "keystroke \"" + typed + "\" (" + std::to_string(source.numberOfRows()) + " rows)";
        ok &= reportLimit(what.c_str(), best, bestPlain, kKeystrokeLimitMs);
    }

    source.setFilterString("");
    source.setAccount(householdAccounts(reg).back());
    // The first read after choosing is the one a table waits for.
    double cellsMs = bestMilliseconds(1, [&] { sink = cells(source.transactions(), reg); });
    double cellsPlain = bestMilliseconds(5, [&] { sink = plainCells(source.transactions(), reg); });
    ok &= reportLimit("first 40 rows' cells after choosing", cellsMs, cellsPlain, kCellsLimitMs);
    return ok ? 0 : 1;
}
