// The register's filter on a file of 100,000 transactions in one account, opened afresh: a word typed
// into the search field (at once, and the slowest of its keystrokes), and choosing that account while
// the word is in the field. Each figure stands beside a plain in-memory scan of the same words over the rows'
// texts, copied out of the records beforehand; each figure is the best of five fresh openings, and the run
// fails when one misses its limit.
#include "BenchTimer.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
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
constexpr int kRuns = 5;
constexpr double kWordLimitMs = 300.0;
constexpr double kSwitchLimitMs = 300.0;
const std::string kWord = "pharmacy";

using Texts = std::vector<std::vector<std::string>>;

bool reportLimit(const std::string& what, double ms, double baselineMs, double limitMs) {
    bool ok = ms <= limitMs;
    std::printf("%-52s %9.2f ms   baseline %9.2f ms   limit %6.1f ms %s\n", what.c_str(), ms, baselineMs,
                limitMs, ok ? "ok" : "OVER");
    return ok;
}

// The account that the generated household put every transaction in.
FKDAccount::Pointer largest(const FKRegister& reg) {
    const auto& accounts = reg.accounts();
    return *std::max_element(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        return a->transactionRecords().size() < b->transactionRecords().size();
    });
}

void addCategory(std::vector<std::string>& texts, const FKDCategory::Pointer& category) {
    if (category) texts.push_back(category->fullName());
}

void addClass(std::vector<std::string>& texts, const FKDClass::Pointer& transactionClass) {
    if (transactionClass) texts.push_back(transactionClass->name());
}

// Every text a row can be found by: payee, memo, category, class, and its splits' memos, categories
// and classes.
Texts rowTexts(const FKTransactionDataSource::Rows& rows) {
    Texts texts;
    texts.reserve(rows.size());
    for (const auto& t : rows) {
        std::vector<std::string> row{t->payeeName(), t->memo()};
        addCategory(row, t->category());
        addClass(row, t->transactionClass());
        for (const auto& split : t->splits()) {
            row.push_back(split->memo());
            addCategory(row, split->category());
            addClass(row, split->splitClass());
        }
        texts.push_back(std::move(row));
    }
    return texts;
}

size_t plainMatches(const Texts& texts, const std::string& word) {
    return std::count_if(texts.begin(), texts.end(), [&](const auto& row) {
        return std::any_of(row.begin(), row.end(),
                           [&](const auto& text) { return FKDContainsText(text, word); });
    });
}

// The word arriving in the field at once; then each keystroke of it in turn, the slowest of them.
double typeWord(FKTransactionDataSource& source, const std::string& word) {
    source.setFilterString("");
    return bestMilliseconds(1, [&] { source.setFilterString(word); });
}

double slowestKeystroke(FKTransactionDataSource& source) {
    double slowest = 0.0;
    for (size_t length = 1; length <= kWord.size(); ++length)
        slowest =
            std::max(slowest, bestMilliseconds(1, [&] { source.setFilterString(kWord.substr(0, length)); }));
    return slowest;
}

double plainSlowestKeystroke(const Texts& texts) {
    double slowest = 0.0;
    volatile size_t sink = 0;
    for (size_t length = 1; length <= kWord.size(); ++length)
        slowest = std::max(slowest,
                           bestMilliseconds(1, [&] { sink = plainMatches(texts, kWord.substr(0, length)); }));
    return slowest;
}
} // namespace

int main() {
    ScratchFolder folder;
    std::string path = folder.file("household.fkdatabase");
    {
        FKDocumentDatabase document(path);
        FKHouseholdGenerator::generate(kTransactions, 1, 42);
    }
    bool ok = true;
    double typed = 1e300, typedPlain = 1e300, keystroke = 1e300, keystrokePlain = 1e300, switched = 1e300,
           switchedPlain = 1e300;
    size_t shown = 0, rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A word typed into a register just chosen in a file just opened.
        {
            FKDocumentDatabase document(path);
            FKRegister& reg = *document.accountRegister();
            FKTransactionDataSource source(&reg);
            source.setAccount(largest(reg));
            rows = source.numberOfRows();
            Texts texts = rowTexts(source.transactions());
            volatile size_t sink = 0;
            typedPlain =
                std::min(typedPlain, bestMilliseconds(1, [&] { sink = plainMatches(texts, kWord); }));
            typed = std::min(typed, typeWord(source, kWord));
            keystrokePlain = std::min(keystrokePlain, plainSlowestKeystroke(texts));
            source.setFilterString("");
            keystroke = std::min(keystroke, slowestKeystroke(source));
            shown = source.numberOfRows();
        }
        // The word already in the field, then the account chosen in a file just opened.
        {
            FKDocumentDatabase document(path);
            FKRegister& reg = *document.accountRegister();
            FKTransactionDataSource source(&reg);
            auto account = largest(reg);
            source.setAccount(reg.accounts().front() == account ? reg.accounts().back()
                                                                : reg.accounts().front());
            source.setFilterString(kWord);
            switched = std::min(switched, bestMilliseconds(1, [&] { source.setAccount(account); }));
            FKTransactionDataSource all(&reg);
            all.setAccount(account);
            Texts texts = rowTexts(all.transactions());
            volatile size_t sink = 0;
            switchedPlain =
                std::min(switchedPlain, bestMilliseconds(1, [&] { sink = plainMatches(texts, kWord); }));
        }
    }
    std::printf("%zu rows, %zu holding \"%s\"\n", rows, shown, kWord.c_str());
    ok &= reportLimit("one word typed (best of 5)", typed, typedPlain, kWordLimitMs);
    ok &= reportLimit("its slowest keystroke (best of 5)", keystroke, keystrokePlain, kWordLimitMs);
    ok &= reportLimit("switching accounts with the word active (best of 5)", switched, switchedPlain,
                      kSwitchLimitMs);
    return ok ? 0 : 1;
}
