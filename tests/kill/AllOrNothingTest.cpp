/*
 * Runs one database action in a separate process, kills it at a chosen disk sync and checks that
 * the file holds either all of the action or none of it. Each test prepares a starting file, or
 * none, and passes expectAllOrNothing a shell command and a function that names the state found.
 * That function answers "before", "after" or a description of the mixture, which then appears in
 * the failure message. The loop moves the kill one sync later each round until the command
 * finishes untouched.
 */
#include "FKDAccount.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "KillAtSync.h"
#include "ScratchFolder.h"
#include "SqlFile.h"
#include "ZuTransaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {
// Each user action below is killed at its first disk sync, then at its second and so on until it runs
// to its end, each time on a fresh copy of the same file: every kill must leave the file as it was or
// as the whole action leaves it.
class AllOrNothingTest : public ::testing::Test {
protected:
    // Bounds the loop, so an action that keeps syncing fails the test and does not run on without
    // end.
    static constexpr int kMaxKills = 40;
    static constexpr int kTransactions = 200;

    void SetUp() override {
        if (!KillAtSync::available()) GTEST_SKIP() << "strace cannot trace here";
    }

    // The killed process works on this file; pristine() is only copied from, so each round starts
    // from the same state.
    std::string path() const { return _folder.file("user.fkdatabase"); }
    std::string pristine() const { return _folder.file("pristine.fkdatabase"); }
    // For the shell that runs the command: spaces in a path are kept, but the text must not itself
    // contain a single quote.
    static std::string quoted(const std::string& text) { return "'" + text + "'"; }

    // `state` reads the file and names what it holds; "before" and "after" are the two whole states.
    void expectAllOrNothing(const std::string& command, const std::function<std::string()>& state) {
        for (int sync = 1; sync <= kMaxKills; ++sync) {
            // A journal left by the previous kill has to go first, or SQLite could roll its old
            // pages back into the fresh copy.
            std::filesystem::remove(path() + "-journal");
            // Without a pristine file the action starts from no file at all, as in the test that
            // makes a new database.
            if (std::filesystem::exists(pristine()))
                std::filesystem::copy_file(pristine(), path(),
                                           std::filesystem::copy_options::overwrite_existing);
            else
                std::filesystem::remove(path());
            KillAtSync::Outcome outcome = KillAtSync::run(command, sync);
            ASSERT_NE(outcome, KillAtSync::Outcome::Failed) << "at sync " << sync;
            // Opening the database to read it also lets SQLite roll back an unfinished
            // transaction, so the state is the one a user would find after the kill.
            std::string found = state();
            if (outcome == KillAtSync::Outcome::Finished) {
                // Finished means the command ended before the chosen sync came, so only the
                // complete result is accepted and there are no later syncs to try.
                EXPECT_EQ(found, "after") << "run to its end";
                return;
            }
            // Both states are right here: a kill before the commit takes effect leaves the old
            // file, one after it the new.
            EXPECT_TRUE(found == "before" || found == "after") << found << " after a kill at sync " << sync;
        }
        ADD_FAILURE() << "still syncing after " << kMaxKills << " kills";
    }

    // An account "Kept" of 200 deposits of 1.00, each ticked, in the open database.
    static FKDAccount::Pointer makeAccount() {
        auto account = FKDAccount::createAccountNamed("Kept");
        // One transaction spans all 200 saves, and without the commit() below the account's
        // deposits would not be kept.
        ZuTransaction transaction;
        for (int i = 0; i < kTransactions; ++i) {
            auto t = account->createTransaction();
            t->setType(FKDTransactionType::deposit());
            t->setAmount(1.0);
            t->setPendingReconcile(true);
            t->save();
        }
        transaction.commit();
        return account;
    }

    ScratchFolder _folder;
};
} // namespace

TEST_F(AllOrNothingTest, ANewDatabaseIsMadeWholeOrNotAtAllAndCompletedAtOpen) {
    auto whole = [this] {
        SqlFile file(path());
        // A file without any schema entry counts as not made yet. Once there is a schema, each of
        // the four tables must have rows; the first empty one is named in the result.
        if (file.value("SELECT count(*) FROM sqlite_master") == "0") return std::string("before");
        for (const char* table : {"currencies", "transaction_types", "accounts", "categories"})
            if (file.value(std::string("SELECT count(*) FROM ") + table) == "0")
                return std::string("no ") + table;
        return std::string("after");
    };
    expectAllOrNothing(quoted(FKDRIVER_PATH) + " new " + quoted(path()), [&] {
        std::string found = std::filesystem::exists(path()) ? whole() : "before";
        // Whatever the kill left, the next open makes the whole file.
        FKDocumentDatabase(path()).closeDatabase();
        EXPECT_EQ(whole(), "after") << "opened after " << found;
        return found;
    });
}

TEST_F(AllOrNothingTest, DoneInAReconciliationIsWrittenWholeOrNotAtAll) {
    {
        // The document closes at the end of this block, so the pristine file is complete before it
        // is copied.
        FKDocumentDatabase document(pristine());
        auto account = makeAccount();
        // Matches the ticked deposits: 200 of 1.00 make 200.0, so the statement balances.
        account->setCurrentEndingBalance(200.0);
        account->setCurrentStatementDate(Date(7.0e8));
        account->save();
    }
    std::string command = quoted(KILL_SUBJECT_PATH) + " reconcile " + quoted(path()) + " Kept";
    expectAllOrNothing(command, [this] {
        SqlFile file(path());
        std::string reconciled = file.value("SELECT count(*) FROM transactions WHERE status = 2");
        std::string statement = file.value("SELECT last_ending_balance, current_statement_date IS NULL "
                                           "FROM accounts WHERE name = 'Kept'");
        // SQL columns come back joined by '|'. "0.0|0" is no last balance and a statement date
        // still set; "200.0|1" is the balance taken over and the date cleared.
        if (reconciled == "0" && statement == "0.0|0") return std::string("before");
        if (reconciled == std::to_string(kTransactions) && statement == "200.0|1")
            return std::string("after");
        return reconciled + " reconciled, statement " + statement;
    });
}

TEST_F(AllOrNothingTest, DeletingAnAccountIsWrittenWholeOrNotAtAll) {
    {
        FKDocumentDatabase document(pristine());
        auto account = makeAccount();
        auto other = FKDAccount::createAccountNamed("Other");
        // Ties a second account to "Kept", so the deletion has to reach beyond the account's own
        // rows.
        other->transferTo(account, Date(7.0e8), 5.0, "Move", 0);
        FKDScheduledTransaction::createForAccount(account)->save();
    }
    std::string command = quoted(KILL_SUBJECT_PATH) + " delete-account " + quoted(path()) + " Kept";
    expectAllOrNothing(command, [this] {
        SqlFile file(path());
        std::string live =
            file.value("SELECT (SELECT count(*) FROM accounts WHERE name = 'Kept' AND deleted = 0), "
                       "(SELECT count(*) FROM categories WHERE name = '[Kept]' AND deleted = 0), "
                       "(SELECT count(*) FROM transactions t JOIN accounts a ON t.account_id = a.identifier "
                       "WHERE a.name = 'Kept' AND t.deleted = 0), "
                       "(SELECT count(*) FROM scheduled_transactions WHERE deleted = 0), "
                       "(SELECT count(*) FROM transactions t JOIN accounts a ON t.account_id = a.identifier "
                       "WHERE a.name = 'Other' AND t.deleted = 0 AND t.category_id != 0)");
        // The five counts are the account, its "[Kept]" category, its transactions, the schedules,
        // and transactions in "Other" that still have a category. Before, the third is 202: the
        // 200 deposits and two more. After, all are 0; the last one drops when that transaction is
        // deleted or its category_id becomes 0.
        if (live == "1|1|" + std::to_string(kTransactions + 2) + "|1|1") return std::string("before");
        if (live == "0|0|0|0|0") return std::string("after");
        return "live account, category, transactions, schedules, transfers: " + live;
    });
}

TEST_F(AllOrNothingTest, AQifImportMakesItsAccountsInItsOneTransaction) {
    // Makes an empty document as the starting file and closes it, so that it can be copied.
    FKDocumentDatabase(pristine()).closeDatabase();
    std::string qif;
    // Each name adds an account header and one payment to "Shop", so a complete import shows three
    // accounts and three transactions.
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        qif += std::string("!Account\nN") + name + "\nTBank\n^\n!Type:Bank\nD1/2/2020\nT-3.00\nPShop\n^\n";
    std::string file = _folder.write("accounts.qif", qif);
    std::string command = quoted(FKDRIVER_PATH) + " import-qif " + quoted(path()) + " " + quoted(file);
    expectAllOrNothing(command, [this] {
        SqlFile database(path());
        std::string found =
            database.value("SELECT (SELECT count(*) FROM accounts WHERE name IN ('Alpha', 'Beta', 'Gamma')), "
                           "(SELECT count(*) FROM transactions WHERE payee_name = 'Shop')");
        // An import that committed account by account could be caught at "1|1" or "2|2", and one
        // that made the accounts first at "3|0"; these fall through to the failure text.
        if (found == "0|0") return std::string("before");
        if (found == "3|3") return std::string("after");
        return "accounts, transactions: " + found;
    });
}
