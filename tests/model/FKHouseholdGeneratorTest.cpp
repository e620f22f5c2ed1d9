/*
 * Runs the household generator on scratch documents and checks that a seed gives repeatable rows,
 * that the expected kinds of record turn up with sound links between them, and that the document's
 * register agrees with the data afterwards. Neither generate() nor count() is handed a document,
 * so a test has to open one before calling them.
 */
#include "FKHouseholdGenerator.h"

#include "FKDAccount.h"
#include "FKDScheduledTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKRegister.h"
#include "ScratchFolder.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

namespace {
// What a household is made of, by value: the same seed must give the same rows.
const char* const kContents =
    "SELECT a.name || '|' || t.date || '|' || t.amount || '|' || t.status || '|' || t.kind || '|' || "
    "ifnull(t.payee_name, '') || '|' || ifnull(t.specific, '') || '|' || ifnull(c.name, '') "
    "FROM transactions t JOIN accounts a ON a.identifier = t.account_id "
    "LEFT JOIN categories c ON c.identifier = t.category_id ORDER BY t.identifier";

// The document is local, so it is closed on return, before the next call opens another file.
std::vector<std::string> rowsOf(const std::string& path, int transactions, uint32_t seed) {
    FKDocumentDatabase document(path);
    FKHouseholdGenerator::generate(transactions, 4, seed);
    std::vector<std::string> rows;
    // In SQL, joining text with a NULL gives NULL, so the query wraps the nullable columns in
    // ifnull. Without that, one missing payee would blank the whole row and hide differences.
    auto statement = document.database()->createStatement(kContents);
    while (statement->step())
        rows.push_back(statement->textValue(0).value_or(""));
    return rows;
}

int count(const std::string& sql) {
    return ZuSqlite::defaultDatabase()->createStatement(sql)->executeSingleIntegerResult();
}

TEST(FKHouseholdGeneratorTest, TheSameSeedGivesTheSameHousehold) {
    ScratchFolder folder;
    auto first = rowsOf(folder.file("a.fkdatabase"), 300, 9);
    EXPECT_EQ(rowsOf(folder.file("b.fkdatabase"), 300, 9), first);
    // A generator that ignored its seed would pass the check above but fail this one.
    EXPECT_NE(rowsOf(folder.file("c.fkdatabase"), 300, 10), first);
}

TEST(FKHouseholdGeneratorTest, AHouseholdHasEveryKindOfRecord) {
    ScratchFolder folder;
    FKDocumentDatabase document(folder.file("h.fkdatabase"));
    // Counted before generating, because a new document may already have accounts of its own.
    int defaultAccounts = count("SELECT count(*) FROM accounts");
    FKHouseholdGenerator::generate(2000, 5, 3);
    EXPECT_EQ(count("SELECT count(*) FROM accounts"), defaultAccounts + 5);
    // The requested number covers kind 0 alone; the scheduled ones of kind 1 come on top.
    EXPECT_EQ(count("SELECT count(*) FROM transactions WHERE kind = 0"), 2000);
    EXPECT_EQ(count("SELECT count(*) FROM scheduled_transactions s JOIN transactions t "
                    "ON t.identifier = s.transaction_id WHERE t.kind = 1"),
              5);
    EXPECT_GT(count("SELECT count(*) FROM splits"), 0);
    EXPECT_GT(count("SELECT count(*) FROM transactions WHERE status = 3"), 0);
    EXPECT_GT(count("SELECT count(*) FROM transactions WHERE specific != '' AND specific IS NOT NULL"), 0);
    EXPECT_GT(count("SELECT count(*) FROM transactions WHERE transaction_class_id > 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM categories c JOIN categories p ON p.identifier = c.parent_id"), 0);
    EXPECT_GT(count("SELECT count(*) FROM payees"), 10);
    // Picks out the generated accounts by assuming the default ones hold the identifiers from 1 up
    // to their count: with 2 defaults, the five new ones would be 3 to 7.
    EXPECT_EQ(count("SELECT count(DISTINCT currency_id) FROM accounts WHERE identifier > " +
                    std::to_string(defaultAccounts)),
              2);
    // Each transfer's partner lies in another of the household's accounts and points back.
    EXPECT_GT(count("SELECT count(*) FROM transactions WHERE length(transfer_uid) = 8"), 0);
    // Counts the pairs that break the rule, so the answer must be zero.
    EXPECT_EQ(count("SELECT count(*) FROM transactions t JOIN transactions p ON p.uid = t.transfer_uid "
                    "WHERE p.transfer_uid != t.uid OR p.account_id = t.account_id"),
              0);
}

// The register open during generation hears of it once the notifications are back on.
TEST(FKHouseholdGeneratorTest, AnOpenRegisterCatchesUp) {
    ScratchFolder folder;
    FKDocumentDatabase document(folder.file("h.fkdatabase"));
    FKHouseholdGenerator::generate(500, 3, 1);
    // Built after the generation, so it takes its balances from the finished data and serves as
    // the reference.
    FKRegister fresh;
    auto& open = *document.accountRegister();
    // A differing size stops the test here, before the loop looks up each of the fresh register's
    // accounts in the open one.
    ASSERT_EQ(open.accounts().size(), fresh.accounts().size());
    for (const auto& account : fresh.accounts())
        EXPECT_EQ(open.balanceForAccount(*account)->amount(), fresh.balanceForAccount(*account)->amount());
    EXPECT_EQ(open.masterBalanceAsMoney().amount(), fresh.masterBalanceAsMoney().amount());
}
} // namespace
