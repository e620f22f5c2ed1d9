// The register on a generated household of 100,000 transactions in 10 accounts: recomputing every
// balance, cleared balance and running balance, as it stands and after a change of one transaction,
// against a plain sort-and-sum of the same rows; reading every account again after a bulk change; and
// entering one transaction (save, recomputation, notifications) against the limit. The run fails when
// a figure misses its limit.
#include "BenchTimer.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKRegister.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
constexpr double kRecomputeLimitMs = 15.0;
constexpr double kRecomputeRatio = 1.5;
// Reading every account again after a bulk change: 11.7-15.4 ms, 0.97-1.32 times the sort-and-sum in
// ten runs, up to 2.3 times while other work fills the machine's memory bandwidth (the rows are read
// from records all over memory, the baseline's from copies side by side); 21.4-24.3 ms and 1.91-2.09
// times while every read sorted the rows afresh. Since the rows' index holds 4-byte places and running
// balances are summed only for an account asked for, side by side with the build before: 14.4-18.0 ms
// (1.22-1.38 times; 31.9 once) against 14.2-22.8 ms (1.19-1.75 times; 33.4 once) in five runs, and
// 20.2-25.1 ms against 17.0-40.1 ms in six runs on a busier machine; recomputing every balance 1.7-1.9
// ms against 2.3-2.5 ms, after one changed amount or date 1.6-2.2 ms against 2.3-2.9 ms. Since an
// account's rows are put in balance order only when asked for: 10.5 ms, 0.94 times.
constexpr double kReadAgainLimitMs = 15.0;
constexpr double kReadAgainRatio = 1.5;
constexpr double kEnterLimitMs = 100.0;

// What a balance needs of a transaction, copied out of the records beforehand; the tie-breaking keys
// stay in place so that copying the rows costs no allocations.
struct PlainKey {
    std::string typeNameOrCheckNumber;
    Value::Data uid;
};
struct PlainRow {
    double date;
    const PlainKey* key;
    double amount;
    bool cleared;
};
using PlainAccount = std::vector<PlainRow>;

std::vector<PlainAccount> plainRows(const FKRegister& reg, std::vector<PlainKey>& keys) {
    keys.reserve(kTransactions * 2);
    std::vector<PlainAccount> accounts;
    for (const auto& account : reg.accounts()) {
        PlainAccount rows;
        for (const auto& t : account->transactions()) {
            if (t->kind() != FKDTransaction::kKindRegister || t->isVoid()) continue;
            keys.push_back({t->typeNameOrCheckNumber(), t->uid()});
            rows.push_back({t->date() ? t->date()->timeIntervalSinceReferenceDate()
                                      : -std::numeric_limits<double>::infinity(),
                            &keys.back(), t->realAmount(), t->isCleared() || t->isReconciled()});
        }
        accounts.push_back(std::move(rows));
    }
    return accounts;
}

// The same balance order over the copies, and sums in doubles.
double sortAndSum(std::vector<PlainAccount> accounts, std::vector<double>& running) {
    running.clear();
    double total = 0.0;
    for (auto& rows : accounts) {
        std::sort(rows.begin(), rows.end(), [](const PlainRow& a, const PlainRow& b) {
            if (a.date != b.date) return a.date < b.date;
            if (int order = FKDCompareNames(a.key->typeNameOrCheckNumber, b.key->typeNameOrCheckNumber))
                return order < 0;
            return a.key->uid < b.key->uid;
        });
        double balance = 0.0, cleared = 0.0;
        for (const auto& row : rows) {
            balance += row.amount;
            running.push_back(balance);
            if (row.cleared) cleared += row.amount;
        }
        total += balance + cleared;
    }
    return total;
}
bool reportRecomputation(const char* what, std::pair<double, double> figures, double limitMs, double ratio) {
    auto [ms, baselineMs] = figures;
    report(what, ms, baselineMs, ratio);
    std::printf("%-40s %9.1f ms   limit    %9.1f ms %s\n", "", ms, limitMs, ms <= limitMs ? "ok" : "OVER");
    return ms <= limitMs && ms <= ratio * baselineMs;
}
} // namespace

int main() {
    ScratchFolder folder;
    FKDocumentDatabase document(folder.file("household.fkdatabase"));
    FKHouseholdGenerator::generate(kTransactions, kAccounts, 42);
    FKRegister& reg = *document.accountRegister();
    int posts = 0;
    auto observer = reg.addBalancesObserver([&] { ++posts; });

    std::vector<PlainKey> keys;
    auto rows = plainRows(reg, keys);
    std::vector<double> running;
    running.reserve(kTransactions);
    volatile double sink = 0.0;
    auto baseline = [&] { sink = sortAndSum(rows, running); };
    // A bulk change makes the register read every account's transactions again.
    bool ok = reportRecomputation("recompute, every account read again",
                                  bestAlternating(
                                      10,
                                      [&] {
                                          FKDTransaction::notificationCenter().post(
                                              ZuChangedNotification, FKDTransaction::classObject());
                                      },
                                      baseline),
                                  kReadAgainLimitMs, kReadAgainRatio);

    ok &= reportRecomputation("recompute every balance",
                              bestAlternating(
                                  10, [&] { reg.updateBalances(); }, baseline),
                              kRecomputeLimitMs, kRecomputeRatio);
    // A changed amount keeps the order; a changed date moves the row within its account.
    auto changed = reg.accounts().back()->transactions().front();
    double amount = changed->amount();
    ok &= reportRecomputation("recompute, one amount changed",
                              bestAlternating(
                                  10,
                                  [&] {
                                      changed->setAmount(amount += 0.01);
                                      reg.updateBalances();
                                  },
                                  baseline),
                              kRecomputeLimitMs, kRecomputeRatio);
    Date date = *changed->date();
    ok &= reportRecomputation("recompute, one date changed",
                              bestAlternating(
                                  10,
                                  [&] {
                                      changed->setDate(date = date.addingSeconds(86400.0 * 7));
                                      reg.updateBalances();
                                  },
                                  baseline),
                              kRecomputeLimitMs, kRecomputeRatio);
    auto account = reg.accounts().back();
    int number = 0;
    posts = 0;
    double enter = bestMilliseconds(10, [&] {
        auto t = account->createTransaction();
        t->setType(FKDTransactionType::withdrawal());
        t->setAmount(12.34 + number++);
        t->setPayeeName(std::string("Corner Grocery"));
        t->saveTransaction();
    });
    std::printf("%-40s %9.1f ms   limit %9.1f ms %s (%d balance notifications per entry)\n",
                "enter one transaction", enter, kEnterLimitMs, enter <= kEnterLimitMs ? "ok" : "OVER",
                posts / 10);
    return ok && enter <= kEnterLimitMs ? 0 : 1;
}
