/*
 * Compares the category expense report with a slow, independent recomputation over a generated
 * household. The fixture opens a document in a scratch folder, fills it from a seed and keeps one
 * report object for the whole test, so that whatever the report remembers between calculations is
 * put to the test as well. The tests then change the data, through the model or behind its back in
 * the file, and after each change calculate again and compare row by row.
 */
#include "FKReports.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKReportItem.h"
#include "ScratchFolder.h"
#include "ZuChangeScope.h"
#include "ZuSqlite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Sums = std::map<std::string, double>;

// The expense of each category as a plain recomputation gives it: every register transaction that is
// neither void nor a transfer between the accounts, each split on its own category, each amount
// converted into the base currency on its own, in decimals.
Sums plainExpenses() {
    // The sums are keyed by the full category name, the same text a report row gives as its long
    // name, so both sides can be compared by key.
    Sums sums;
    auto add = [&](const FKDAccount& account, const std::shared_ptr<FKDCategory>& category, double amount) {
        double base = FKDTransaction::convertAmount(amount, &account, nullptr);
        // Amounts above zero are income and left out. A zero passes and may create a key with the
        // sum 0, which the comparison skips.
        if (base <= 0.0) sums[category ? category->fullName() : "<unassigned>"] += base;
    };
    for (const auto& account : FKDAccount::accounts())
        for (const auto& t : account->transactions()) {
            if (t->kind() != FKDTransaction::kKindRegister || t->isVoid()) continue;
            // The partner is looked up instead of just testing the UID: a transfer whose partner
            // no longer exists counts as an ordinary expense.
            if (FKDTransaction::transactionWithUid(t->transferUid())) continue;
            auto splits = t->splits();
            // A transaction with splits contributes through its splits alone; adding its own
            // amount too would count the money twice. Split amounts need their sign from the debit
            // side of the transaction.
            if (splits.empty()) add(*account, t->category(), t->realAmount());
            for (const auto& split : splits)
                add(*account, split->category(), t->isDebitType() ? -split->amount() : split->amount());
        }
    return sums;
}

class FKReportsHouseholdTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // The last of the accounts keeps its money in another currency.
    void SetUp() override {
        FKHouseholdGenerator::generate(1500, 4, GetParam());
        _reports.setGroupBy(FKReports::kByCategory);
        _reports.setAmounts(FKReports::kExpense);
        _reports.setAccounts(FKDAccount::accounts());
    }

    // The report's rows against the plain recomputation.
    void expectPlainExpenses(const std::string& after) {
        // Adds the name of the change to every failure below, since one test calls this helper
        // many times.
        SCOPED_TRACE(after);
        _reports.calculate();
        // A failed ASSERT leaves only this helper. The calling test goes on with its next change.
        ASSERT_FALSE(_reports.calculationFailed());
        Sums expected = plainExpenses(), shown;
        // Total rows repeat the amounts of the rows they sum up and have no counterpart in the
        // recomputation.
        for (const auto& item : _reports.reportItems())
            if (!item->isTotalItem()) shown[item->longName()] = item->amount();
        // Keeps the comparison from passing on a report that is nearly empty.
        ASSERT_GT(shown.size(), 5u);
        for (const auto& [name, amount] : expected) {
            // A category whose sum is 0 need not have a row.
            if (amount == 0.0) continue;
            ASSERT_TRUE(shown.count(name)) << name;
            EXPECT_NEAR(shown[name], amount, 1e-6) << name;
        }
        // The other direction finds rows that should not be there: a name missing from the
        // expected sums is inserted with 0, so its row must be 0 as well.
        for (const auto& [name, amount] : shown)
            EXPECT_NEAR(amount, expected[name], 1e-6) << name;
    }

    // A register transaction without splits or transfer: the n-th, counted round, of the k-th
    // account, counted round, among the accounts that hold some.
    static FKDTransaction::Pointer plainTransaction(size_t k, size_t n) {
        // Collected anew on each call, so the positions follow earlier changes: once a transaction
        // is deleted or voided, the ones after it move up by one.
        std::vector<std::vector<FKDTransaction::Pointer>> accounts;
        for (const auto& account : FKDAccount::accounts()) {
            std::vector<FKDTransaction::Pointer> plain;
            for (const auto& t : account->transactions())
                if (t->kind() == FKDTransaction::kKindRegister && !t->isVoid() && t->splits().empty() &&
                    t->transferUid().empty())
                    plain.push_back(t);
            if (!plain.empty()) accounts.push_back(plain);
        }
        const auto& plain = accounts.at(k % accounts.size());
        return plain[n % plain.size()];
    }

    // A register transaction with splits and without a transfer.
    static FKDTransaction::Pointer splitTransaction() {
        for (const auto& account : FKDAccount::accounts())
            for (const auto& t : account->transactions())
                if (t->kind() == FKDTransaction::kKindRegister && !t->splits().empty() &&
                    t->transferUid().empty())
                    return t;
        // Throwing makes a household without such a transaction fail the test instead of skipping
        // the change unnoticed.
        throw std::runtime_error("no split transaction");
    }

    // The partner of the first whole-transaction transfer between the accounts.
    static FKDTransaction::Pointer transferPartner() {
        // The partner is returned rather than the transaction that points to it. Deleting it
        // leaves the other side with a transfer UID that leads nowhere, and that side has to count
        // again.
        for (const auto& account : FKDAccount::accounts())
            for (const auto& t : account->transactions())
                if (auto partner = FKDTransaction::transactionWithUid(t->transferUid());
                    partner && !t->splitTransfer())
                    return partner;
        throw std::runtime_error("no transfer");
    }

    // The k-th account, counted round, among those that hold transactions.
    static FKDAccount::Pointer accountWithTransactions(size_t k) { return plainTransaction(k, 0)->account(); }

    // Declared before the document, whose initializer asks it for the path. Destruction runs in
    // reverse, so the document closes before the folder goes.
    ScratchFolder _folder;
    // Optional so that a test can close the document and open the file again while the report
    // lives on.
    std::optional<FKDocumentDatabase> _document{std::in_place, _folder.file("household.fkdatabase")};
    FKReports _reports;
};

TEST_P(FKReportsHouseholdTest, CategoryExpensesAreThoseOfAPlainRecomputation) {
    expectPlainExpenses("the first calculation");
}

// The report keeps what it read of the transactions between calculations; each change must reach it.
TEST_P(FKReportsHouseholdTest, TheReportFollowsEveryChangeOfTheTransactions) {
    expectPlainExpenses("the first calculation");
    auto otherCategory = [](const FKDTransaction& t) {
        for (const auto& category : FKDCategory::parentCategories())
            if (category != t.category() && !category->isAccountCategory()) return category;
        throw std::runtime_error("no other category");
    };
    // The changes build on one another and nothing is undone between them, so their order decides
    // which transactions the later ones pick.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a category changed and saved",
         [&] {
             auto t = plainTransaction(0, 10);
             t->setCategory(otherCategory(*t));
             t->save();
         }},
        {"an amount changed and not saved", [] { plainTransaction(1, 20)->setAmount(1234.56); }},
        {"a transaction deleted", [] { plainTransaction(0, 30)->deleteTransaction(); }},
        {"a transaction voided",
         [] {
             auto t = plainTransaction(2, 5);
             t->setStatus(FKDTransaction::kStatusVoid);
             t->save();
         }},
        {"a new transaction saved",
         [&] {
             auto t = accountWithTransactions(2)->createTransaction();
             t->setType(FKDTransactionType::withdrawal());
             t->setAmount(321.09);
             t->setCategory(otherCategory(*t));
             t->save();
         }},
        {"a new transaction not saved",
         [&] {
             // Without a save the database knows nothing of this transaction, so reading the
             // tables again is not enough to keep the two sides in agreement.
             auto t = accountWithTransactions(3)->createTransaction();
             t->setType(FKDTransactionType::withdrawal());
             t->setAmount(45.67);
             t->setCategory(otherCategory(*t));
         }},
        {"a transaction type that changed sides",
         [] {
             // Only the type is saved. The transactions that use it are not touched, yet their
             // amounts change sign.
             auto type = FKDTransactionType::withdrawal();
             type->setDebitType(!type->debitType());
             type->save();
         }},
        {"a split's category changed and saved",
         [&] {
             auto t = splitTransaction();
             auto split = t->splits().front();
             // Memo and amount are handed back as they were, so the amount moves to another
             // category unchanged.
             t->updateSplitAtIndex(0, otherCategory(*t), nullptr, split->memo(), split->amount());
             t->save();
         }},
        {"a transfer made between two accounts",
         [] {
             // Borrows the date of an existing transaction, which keeps the transfer within the
             // time the household covers. Both sides have a partner, so neither may add to the
             // expenses.
             accountWithTransactions(0)->transferTo(accountWithTransactions(1),
                                                    plainTransaction(0, 0)->date().value(), 77.0, "moved", 0);
         }},
        {"a transfer's partner deleted", [] { transferPartner()->deleteTransaction(); }},
        {"several transactions saved in one change scope",
         [] {
             // Lives until the lambda returns, so the scope has ended by the time the report is
             // calculated.
             ZuChangeScope changes;
             // Changing an amount does not alter which transactions count as plain, so the
             // positions 40 to 44 stay put during the loop.
             for (size_t n = 40; n < 45; ++n) {
                 auto t = plainTransaction(1, n);
                 t->setAmount(t->amount() + 10.0);
                 t->save();
             }
         }},
    };
    for (const auto& [change, apply] : changes) {
        apply();
        expectPlainExpenses(change);
    }
}

// As after a sync: the file changes through another connection and the document opens it anew.
TEST_P(FKReportsHouseholdTest, TheReportFollowsTheFileOpenedAgainAfterItChanged) {
    expectPlainExpenses("the first calculation");
    // Closes the document first, so that the changes below are made while the model has no hold on
    // the file.
    _document.reset();
    {
        // The block ends the life of this connection before the document opens the file again.
        auto other = ZuSqlite::open(_folder.file("household.fkdatabase"));
        // Plain SQL goes past the model, so no object can tell the report about it. Identifier 77
        // and its multiples are hit by both updates.
        other->execute("UPDATE transactions SET amount = amount + 1.5 WHERE identifier % 7 = 0");
        other->execute("UPDATE transactions SET status = 3 WHERE identifier % 11 = 0");
    }
    _document.emplace(_folder.file("household.fkdatabase"));
    // The accounts set earlier belong to the closed document, so the report needs those of the new
    // one.
    _reports.setAccounts(FKDAccount::accounts());
    expectPlainExpenses("the file opened again");
}

INSTANTIATE_TEST_SUITE_P(Seeds, FKReportsHouseholdTest, ::testing::Values(1u, 7u, 42u));
} // namespace
