/*
 * Compares the register's balances with a slow, plain recomputation over generated households. The
 * fixture fills a new document from a seed, and change() then edits random transactions, saving
 * only some of them. After each batch the register is updated and expectPlainFigures checks the
 * running, total and cleared balances of every account. The seed drives both the household and the
 * edits, so a failing case can be repeated.
 */
#include "FKRegister.h"

#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
// Every figure as a plain recomputation gives it: each account's register transactions sorted by
// the balance order and summed from the beginning balance in decimals.
void expectPlainFigures(const FKRegister& reg) {
    for (const auto& account : FKDAccount::accounts()) {
        FKDAccount::TransactionList rows;
        for (const auto& t : account->transactions()) {
            // Void and scheduled transactions count in no balance, and the register must give no
            // running balance for them at all.
            if (t->kind() == FKDTransaction::kKindRegister && !t->isVoid())
                rows.push_back(t);
            else
                EXPECT_FALSE(reg.runningBalanceForTransaction(*t)) << account->name();
        }
        // A stable sort leaves rows that compare equal in the order the account lists them.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->compareForBalanceOrder(*b) < 0; });
        FKDecimal balance = DecimalNumberFromDouble(account->beginningBalance()), cleared = balance;
        for (const auto& t : rows) {
            balance += DecimalNumberFromDouble(t->realAmount());
            if (t->isCleared() || t->isReconciled()) cleared += DecimalNumberFromDouble(t->realAmount());
            auto running = reg.runningBalanceForTransaction(*t);
            // A failed ASSERT leaves only this function, not the test that called it.
            ASSERT_TRUE(running) << account->name() << " " << t->identifier();
            ASSERT_EQ(running->amount(), balance) << account->name() << " " << t->identifier();
        }
        EXPECT_EQ(reg.balanceForAccount(*account)->amount(), balance) << account->name();
        EXPECT_EQ(reg.clearedBalanceForAccount(*account)->amount(), cleared) << account->name();
    }
}

class FKRegisterHouseholdTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override { FKHouseholdGenerator::generate(1200, 4, GetParam()); }

    FKDTransaction::Pointer anyTransaction() {
        auto accounts = FKDAccount::accounts();
        auto transactions = accounts[pick(accounts.size())]->transactions();
        // An account without transactions gives null, as pick(0) would be a remainder by zero.
        return transactions.empty() ? nullptr : transactions[pick(transactions.size())];
    }
    // The standard fixes the output of mt19937 for a seed, and a plain remainder keeps the picks
    // the same with every standard library, unlike its distributions.
    uint32_t pick(size_t n) { return static_cast<uint32_t>(_random() % n); }

    // One change of the kind a user or a rule makes, saved or left unsaved.
    void change() {
        auto t = anyTransaction();
        if (!t) return;
        auto accounts = FKDAccount::accounts();
        switch (pick(9)) {
        case 0: // odd amounts add up beside the cents
            // Either whole cents up to 999.99 or eighths such as 3 / 8 = 0.375, which are not
            // whole cents.
            t->setAmount(pick(2) ? pick(100000) / 100.0 : pick(1000) / 8.0);
            break;
        case 1: // onto another row's day, or far away
            if (auto other = anyTransaction(); other && other->date() && pick(2))
                t->setDate(*other->date());
            else if (t->date())
                t->setDate(t->date()->addingSeconds(86400.0 * (static_cast<int>(pick(200)) - 100)));
            break;
        case 2:
            t->setStatus(static_cast<int>(pick(4)));
            break;
        case 3:
            // Takes the row out of its former account, so the balances of two accounts can change.
            accounts[pick(accounts.size())]->addTransaction(t);
            break;
        case 4:
            t->setType(pick(2) ? FKDTransactionType::withdrawal() : FKDTransactionType::deposit());
            break;
        case 5: { // numbers that compare by value, with a leading zero, and words
            const std::string numbers[] = {std::to_string(pick(50)), "0" + std::to_string(pick(50)),
                                           "Deposit", "9a"};
            if (t->isCheckType()) t->setSpecific(numbers[pick(4)]);
            break;
        }
        case 6:
            // Returns instead of breaking, so the deleted row does not reach the save below.
            if (!t->deleted() && !t->newRecord()) t->deleteTransaction();
            return;
        case 7: {
            auto made = accounts[pick(accounts.size())]->createTransaction();
            made->setType(FKDTransactionType::withdrawal());
            made->setAmount(pick(5000) / 100.0);
            if (auto other = anyTransaction(); other && other->date()) made->setDate(*other->date());
            // Lets the save below decide about the new transaction, so some new rows are counted
            // unsaved.
            t = made;
            break;
        }
        case 8:
            t->setKind(pick(2) ? FKDTransaction::kKindScheduled : FKDTransaction::kKindRegister);
            break;
        }
        if (pick(2)) t->save();
    }

    ScratchFolder _folder;
    // Needs _folder for its path, so it must be declared after it; it is also destroyed before it.
    FKDocumentDatabase _document{_folder.file("household.fkdatabase")};
    std::mt19937 _random{GetParam()};
};

TEST_P(FKRegisterHouseholdTest, FiguresAreThoseOfAPlainRecomputation) {
    expectPlainFigures(*_document.accountRegister());
}

// Each change reaches the rows kept in memory, whether or not it is saved and whatever it changes.
TEST_P(FKRegisterHouseholdTest, ChangedTransactionsKeepTheFiguresThoseOfAPlainRecomputation) {
    FKRegister& reg = *_document.accountRegister();
    // The changes pile up over the rounds, 8 * 25 = 200 in all, with a check after every 25.
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < 25; ++i)
            change();
        // Edits left unsaved trigger no recomputation of their own, so the register is told to
        // update before the comparison.
        reg.updateBalances();
        expectPlainFigures(reg);
        // Stops at the first round with a fatal mismatch, as later rounds would only repeat it.
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FKRegisterHouseholdTest, ::testing::Values(1u, 7u, 42u));
} // namespace
