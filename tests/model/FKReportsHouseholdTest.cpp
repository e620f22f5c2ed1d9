#include "FKReports.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKReportItem.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {
using Sums = std::map<std::string, double>;

// The expense of each category as a plain recomputation gives it: every register transaction that is
// neither void nor a transfer between the accounts, each split on its own category, each amount
// converted into the base currency on its own, in decimals.
Sums plainExpenses() {
    Sums sums;
    auto add = [&](const FKDAccount& account, const std::shared_ptr<FKDCategory>& category, double amount) {
        double base = FKDTransaction::convertAmount(amount, &account, nullptr);
        if (base <= 0.0) sums[category ? category->fullName() : "<unassigned>"] += base;
    };
    for (const auto& account : FKDAccount::accounts())
        for (const auto& t : account->transactions()) {
            if (t->kind() != FKDTransaction::kKindRegister || t->isVoid()) continue;
            if (FKDTransaction::transactionWithUid(t->transferUid())) continue;
            auto splits = t->splits();
            if (splits.empty()) add(*account, t->category(), t->realAmount());
            for (const auto& split : splits)
                add(*account, split->category(), t->isDebitType() ? -split->amount() : split->amount());
        }
    return sums;
}

class FKReportsHouseholdTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // The last of the accounts keeps its money in another currency.
    void SetUp() override { FKHouseholdGenerator::generate(1500, 4, GetParam()); }

    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("household.fkdatabase")};
};

TEST_P(FKReportsHouseholdTest, CategoryExpensesAreThoseOfAPlainRecomputation) {
    FKReports reports;
    reports.setGroupBy(FKReports::kByCategory);
    reports.setAmounts(FKReports::kExpense);
    reports.setAccounts(FKDAccount::accounts());
    reports.calculate();
    ASSERT_FALSE(reports.calculationFailed());

    Sums expected = plainExpenses(), shown;
    for (const auto& item : reports.reportItems())
        if (!item->isTotalItem()) shown[item->longName()] = item->amount();
    ASSERT_GT(shown.size(), 5u);
    for (const auto& [name, amount] : expected) {
        if (amount == 0.0) continue;
        ASSERT_TRUE(shown.count(name)) << name;
        EXPECT_NEAR(shown[name], amount, 1e-6) << name;
    }
    for (const auto& [name, amount] : shown)
        EXPECT_NEAR(amount, expected[name], 1e-6) << name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FKReportsHouseholdTest, ::testing::Values(1u, 7u, 42u));
} // namespace
