/*
 * Checks how a ledger finds the splits of a transaction and how it decides that a transaction
 * takes part in a transfer. The fixture first fills a splits table from the parameter and creates
 * a transactions table beside it, both in a scratch database. A test then makes a fresh ledger,
 * which takes no argument, and compares its answers with values worked out from the parameter by
 * plain loops.
 */
#include "FKReportLedger.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {
struct Stored {
    int64_t transaction;
    bool transfer = false;
};

struct LedgerCase {
    const char* what;
    std::vector<Stored> splits; // in identifier order; the n-th has the amount n + 1
};

class FKReportLedgerTest : public ::testing::TestWithParam<LedgerCase> {
protected:
    void SetUp() override {
        _scratch.database()->execute("CREATE TABLE splits (identifier integer PRIMARY KEY, amount real, "
                                     "transfer_uid blob, split_class_id integer, category_id integer, "
                                     "deleted integer, transaction_id integer)");
        // Stays empty, so no row in it can make a transaction a partner; that has to come from the
        // splits.
        _scratch.database()->execute("CREATE TABLE transactions (uid blob, deleted integer)");
        const auto& splits = GetParam().splits;
        // The insert leaves the identifier out, so SQLite hands out 1, 2, 3 in the order of
        // insertion. The amount equals the identifier and tells which split came back, and in
        // which order.
        for (size_t n = 0; n < splits.size(); ++n)
            _scratch.database()->execute("INSERT INTO splits (amount, transfer_uid, deleted, transaction_id) "
                                         "VALUES (" +
                                         std::to_string(n + 1) + ", " +
                                         (splits[n].transfer ? "x'01'" : "NULL") + ", 0, " +
                                         std::to_string(splits[n].transaction) + ")");
    }

    std::vector<double> amountsOf(const FKReportLedger& ledger, int64_t transaction) const {
        std::vector<double> amounts;
        for (const auto& split : ledger.splitsAt(ledger.splitPlaceOf(transaction)))
            amounts.push_back(split.amount);
        return amounts;
    }

    ScratchDatabase _scratch;
};
} // namespace

TEST_P(FKReportLedgerTest, EachTransactionFindsItsOwnSplitsInTheirOrder) {
    FKReportLedger ledger;
    const auto& splits = GetParam().splits;
    for (const auto& stored : splits) {
        // In the case "far apart", transaction 7 owns the first and the third split, so 1 and 3
        // are expected, in that order.
        std::vector<double> expected;
        for (size_t n = 0; n < splits.size(); ++n)
            if (splits[n].transaction == stored.transaction) expected.push_back(double(n + 1));
        EXPECT_EQ(amountsOf(ledger, stored.transaction), expected) << stored.transaction;
    }
    // No case uses these numbers. They probe the gaps and edges: 4 lies between 3 and 5, and the
    // maximum comes right after 9223372036854775806. Place 0 means that there are no splits.
    for (int64_t absent :
         {int64_t(0), int64_t(4), int64_t(6), int64_t(8), std::numeric_limits<int64_t>::max()}) {
        EXPECT_EQ(ledger.splitPlaceOf(absent), 0u) << absent;
        EXPECT_TRUE(ledger.splitsAt(ledger.splitPlaceOf(absent)).empty()) << absent;
    }
}

// A transaction with a transfer among its splits is a partner; one without is not, and no live
// transaction carries its UID.
TEST_P(FKReportLedgerTest, ASplitTransferMakesItsTransactionAPartner) {
    FKReportLedger ledger;
    const auto& splits = GetParam().splits;
    for (const auto& stored : splits) {
        // One split with a transfer is enough: transaction 3 of the first case has one split
        // without and one with it.
        bool transfer = std::any_of(splits.begin(), splits.end(), [&](const Stored& s) {
            return s.transaction == stored.transaction && s.transfer;
        });
        // Negative numbers wrap around in the cast and back in the sum, so -3 gives 997 and the
        // UIDs stay distinct.
        uint64_t uid = 1000 + static_cast<uint64_t>(stored.transaction);
        ledger.addPartnerCandidate(stored.transaction, uid, false);
        EXPECT_EQ(ledger.hasTransferTransaction(uid), transfer) << stored.transaction;
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, FKReportLedgerTest,
                         ::testing::Values(LedgerCase{"close together", {{3}, {1}, {3, true}, {2}, {5}}},
                                           LedgerCase{"far apart",
                                                      {{7}, {9223372036854775806}, {7}, {1, true}, {5}}},
                                           LedgerCase{"some below zero", {{-3}, {2, true}, {-3}, {-1}}}),
                         [](const ::testing::TestParamInfo<LedgerCase>& info) {
                             // GoogleTest allows no spaces in these names, so "close together"
                             // becomes "closetogether".
                             std::string name;
                             for (char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });
