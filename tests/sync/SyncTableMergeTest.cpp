/*
 * Runs one merge over a pair of databases whose rows cover the cases of the table merges, then
 * checks the desktop file from several sides. The fixture's constructor builds both files and
 * merges them, so each test starts from a fresh result and just queries it. The tests cover which
 * side wins, how identifiers and references are translated, which rows are dropped, and the state
 * both files are left in.
 */
#include "FKDSetting.h"
#include "KeyedArchive.h"
#include "SyncMergeFixture.h"

namespace {
// One desktop row and one handheld row per case of the table merges. The handheld numbers its rows
// differently from the desktop, as it does for rows made on either side since the last sync.
const char* const kDesktopRows = R"(
INSERT INTO currencies VALUES (1, '$', 1, 1.0, 0, 0);
INSERT INTO categories (identifier, uid, name, deleted, modified) VALUES (1, X'0200000000000001', 'Food', 0, 0);
INSERT INTO accounts (identifier, uid, name, current_online_ending_balance, current_online_ending_balance_modified,
                      currency_id, deleted, modified)
    VALUES (1, X'0100000000000001', 'Checking', 123.5, 1, 1, 0, 0);
INSERT INTO transactions (identifier, uid, memo, kind, account_id, category_id, deleted, modified) VALUES
    (10, X'0300000000000001', 'desktop edit', 0, 1, 1, 0, 1),
    (11, X'0300000000000002', 'deleted on desktop', 0, 1, NULL, 1, 1),
    (12, X'0300000000000003', 'deleted on phone', 0, 1, NULL, 0, 0),
    (13, X'0300000000000004', 'deleted on desktop only', 0, 1, NULL, 1, 1);
INSERT INTO splits (identifier, amount, memo, split_index, transaction_id, deleted, modified) VALUES
    (100, 5, 'split of a transaction deleted on phone', 0, 12, 0, 0),
    (101, 7, 'desktop split of a transaction both changed', 0, 10, 0, 0);
INSERT INTO financial_institutes (identifier, i_uid, name, deleted, modified) VALUES (1, 77, 'Bank', 0, 0);
INSERT INTO payees (identifier, uid, name, budget_amount, deleted, modified) VALUES
    (1, X'0400000000000001', 'Shell', 0, 0, 0),
    (2, X'0400000000000002', '%', 0, 0, 0),
    (3, X'0400000000000003', 'Food Mart', 0, 0, 0);
)";

// Rows pair up by uid, not by identifier: transaction 20 here is the desktop's 10, account 3 is
// its 1 and category 5 is its 1. The bank pairs by i_uid 77. Fuel names category 7 as its parent,
// a row that comes after it, so the reference cannot be settled by going through the rows once in
// order. Payee 'shell' has a different uid from the desktop's 'Shell' and can pair only by name.
const char* const kHandheldRows = R"(
INSERT INTO currencies VALUES (1, '$', 1, 1.0, 0, 0), (2, 'E', 3, 0.9, 0, 1);
INSERT INTO categories (identifier, uid, name, deleted, modified, parent_id) VALUES
    (5, X'0200000000000001', 'Food', 0, 0, NULL),
    (6, X'0200000000000002', 'Fuel', 0, 1, 7),
    (7, X'0200000000000003', 'Car', 0, 1, NULL);
INSERT INTO accounts (identifier, uid, name, currency_id, deleted, modified)
    VALUES (3, X'0100000000000001', 'Checking (phone)', 1, 0, 1);
INSERT INTO transactions (identifier, uid, memo, kind, account_id, category_id, deleted, modified) VALUES
    (20, X'0300000000000001', 'phone edit', 0, 3, 5, 0, 1),
    (21, X'0300000000000002', 'changed on phone', 0, 3, NULL, 0, 1),
    (22, X'0300000000000003', 'deleted on phone', 0, 3, NULL, 1, 1),
    (23, X'0300000000000004', 'deleted on desktop only', 0, 3, NULL, 0, 0),
    (25, X'0300000000000005', 'new on phone', 0, 3, 6, 0, 1),
    (26, X'0300000000000006', 'scheduled template', 1, 3, NULL, 0, 1),
    (27, X'0300000000000007', 'template of nobody', 2, 3, NULL, 0, 1),
    (28, X'0300000000000008', 'memorised for shell', 2, 3, NULL, 0, 1);
INSERT INTO splits (identifier, amount, memo, split_index, transaction_id, deleted, modified) VALUES
    (200, 1, 'phone split of a transaction both changed', 0, 20, 0, 1),
    (201, 1, 'a', 0, 25, 0, 1), (202, 2, 'b', 1, 25, 0, 1), (203, 3, 'c', 2, 25, 0, 1),
    (204, 4, 'index out of range', 12, 25, 0, 1), (205, 5, 'deleted split', 3, 25, 1, 1),
    (206, 9, 'scheduled split', 0, 26, 0, 1),
    (207, 3, 'memorised split', 0, 28, 0, 1);
INSERT INTO payees (identifier, uid, name, budget_amount, memorized_transaction_id, deleted, modified) VALUES
    (4, X'0400000000000009', 'shell', 50, 28, 0, 1),
    (5, X'0400000000000002', '%', 0, NULL, 1, 1);
INSERT INTO financial_institutes (identifier, i_uid, name, deleted, modified) VALUES (2, 77, 'Bank (phone)', 0, 1);
INSERT INTO scheduled_transactions (identifier, uid, transaction_id, deleted, modified)
    VALUES (2, X'0500000000000001', 26, 0, 1);
INSERT INTO payee_lookup_items (identifier, uid, name, deleted, modified) VALUES (1, X'0600000000000001', 'Shop', 0, 1);
)";

// The merge runs in the constructor, after both files and the setting are in place; a row added
// later would not take part.
class SyncTableMergeTest : public SyncMergeFixture {
protected:
    SyncTableMergeTest() {
        desktopPath = desktop(kDesktopRows);
        handheld(kHandheldRows);
        // The value is a binary archive, so it is bound as a blob instead of being written in the
        // SQL. The 3 is the currency_id of the handheld's new currency, not its identifier 2.
        SqlFile(receivedPath())
            .setBlob(
                "INSERT INTO settings (name, value, deleted, modified) VALUES ('baseCurrencyId', ?1, 0, 0)",
                KeyedArchive::archive(Value(3), "value"));
        result = receive(0);
    }
    // Each query opens the desktop file anew, so it sees what the merge wrote to disk and not a
    // state held in memory.
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(desktopPath).rows(sql); }
    std::string value(const std::string& sql) { return SqlFile(desktopPath).value(sql); }

    std::string desktopPath;
    int result = 99;
};

TEST_F(SyncTableMergeTest, MergesEveryCaseIntoTheDesktopDatabase) {
    // The other tests leave the result code alone, so a merge that fails shows here first; 99
    // would mean that no reply came.
    ASSERT_EQ(result, 0);
    EXPECT_EQ(rows("SELECT currency_id FROM currencies ORDER BY currency_id"),
              (std::vector<std::string>{"1", "3"}));
    // The phone's changed name wins, while the online balance of 123.5, which the phone's row does
    // not set, stays.
    EXPECT_EQ(value("SELECT identifier, name, current_online_ending_balance FROM accounts"),
              "1|Checking (phone)|123.5");
    EXPECT_EQ(value("SELECT identifier, name FROM financial_institutes"), "1|Bank (phone)");
    // The memos name their own case so that leftovers can be found by text. Transactions 12 and 13
    // must both go, whichever side deleted them.
    EXPECT_EQ(rows("SELECT uid FROM transactions WHERE memo LIKE '%deleted%'"), std::vector<std::string>{});
    // Split 100 goes with its transaction 12, split 101 gives way to the phone's split, and split
    // 205 was already deleted on the phone.
    EXPECT_EQ(value("SELECT count(*) FROM splits WHERE memo LIKE 'desktop split%' OR memo LIKE '%deleted%'"),
              "0");
    // Template 27 has no payee or scheduled transaction pointing at it, unlike 26 and 28, so it is
    // left out.
    EXPECT_EQ(value("SELECT count(*) FROM transactions WHERE memo = 'template of nobody'"), "0");
}

TEST_F(SyncTableMergeTest, WritesTheHandheldsVersionUnderTheDesktopsIdentifierWithDesktopReferences) {
    // Both sides changed this transaction and the phone's text wins. The row keeps the desktop's
    // 10, and the phone's account 3 and category 5 become 1 and 1.
    EXPECT_EQ(value("SELECT identifier, memo, account_id, category_id FROM transactions "
                    "WHERE uid = X'0300000000000001'"),
              "10|phone edit|1|1");
    // Splits follow the winning transaction as a set: the desktop's split 101 is replaced, not
    // kept beside the phone's.
    EXPECT_EQ(rows("SELECT memo FROM splits WHERE transaction_id = 10"),
              std::vector<std::string>{"phone split of a transaction both changed"});
}

TEST_F(SyncTableMergeTest, NewRowsGetDesktopIdentifiersAndEveryReferenceFollows) {
    // The new identifiers are looked up by name, so the test does not depend on which numbers the
    // merge hands out.
    std::string car = value("SELECT identifier FROM categories WHERE name = 'Car'");
    std::string fuel = value("SELECT identifier FROM categories WHERE name = 'Fuel'");
    // On the phone the parent was 7; here it has to be whatever number Car was given.
    EXPECT_EQ(value("SELECT parent_id FROM categories WHERE name = 'Fuel'"), car);
    std::string added = value("SELECT identifier FROM transactions WHERE memo = 'new on phone'");
    // Transaction 25 pointed at account 3 and category 6 on the phone. The account was matched to
    // the desktop's 1, while the category is the newly added Fuel.
    EXPECT_EQ(value("SELECT account_id, category_id FROM transactions WHERE identifier = " + added),
              "1|" + fuel);
    // Split 204, with index 12, and the deleted split 205 do not arrive with the other three.
    EXPECT_EQ(rows("SELECT memo FROM splits WHERE transaction_id = " + added + " ORDER BY split_index"),
              (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SyncTableMergeTest, TemplatesArriveWithTheirPayeeOrScheduledTransaction) {
    // The joins give a row only if each reference was translated, so a stale identifier anywhere
    // in the chain fails the comparison.
    EXPECT_EQ(value("SELECT t.kind, t.account_id, s.memo FROM scheduled_transactions st "
                    "JOIN transactions t ON t.identifier = st.transaction_id "
                    "JOIN splits s ON s.transaction_id = t.identifier"),
              "1|1|scheduled split");
    // The payee keeps the desktop's identifier 1 while its name, budget and template come from the
    // phone.
    EXPECT_EQ(value("SELECT p.identifier, p.budget_amount, t.memo, s.memo FROM payees p "
                    "JOIN transactions t ON t.identifier = p.memorized_transaction_id "
                    "JOIN splits s ON s.transaction_id = t.identifier WHERE p.name = 'shell'"),
              "1|50.0|memorised for shell|memorised split");
}

TEST_F(SyncTableMergeTest, PayeesMatchByExactNameBlindToCase) {
    // The phone deletes the payee called '%'. Matched as a LIKE pattern, that name would fit every
    // payee, so Food Mart and shell surviving shows that it was compared as plain text.
    EXPECT_EQ(rows("SELECT name FROM payees ORDER BY name"),
              (std::vector<std::string>{"Food Mart", "shell"}));
    EXPECT_EQ(rows("SELECT name FROM payee_lookup_items"), std::vector<std::string>{"Shop"});
}

TEST_F(SyncTableMergeTest, TakesTheBaseCurrencyTheHandheldChanged) {
    // The setting is stored a second time as plain text, which SQL can read without decoding the
    // archive.
    EXPECT_EQ(value("SELECT CAST(value AS TEXT) FROM settings WHERE name = 'baseCurrencyIdPlain'"), "3");
    // FKDSetting reads from the default database, so the merged file is installed for this one
    // check. It must be taken out again, or later tests in the process would read from this test's
    // file.
    ZuSqlite::setDefaultDatabase(ZuSqlite::create(desktopPath));
    EXPECT_EQ(FKDSetting::intValueForName("baseCurrencyId"), 3);
    ZuSqlite::setDefaultDatabase(nullptr);
}

TEST_F(SyncTableMergeTest, LeavesBothFilesEqualCleanAndNamedForThePhone) {
    // Rows still marked modified would count as changes again in the next sync, and rows marked
    // deleted have served their purpose once both sides agree.
    for (const char* table :
         {"accounts", "categories", "classes", "currencies", "financial_institutes", "payees",
          "scheduled_transactions", "splits", "transactions", "transaction_types", "payee_lookup_items"})
        EXPECT_EQ(value(std::string("SELECT count(*) FROM ") + table + " WHERE modified = 1 OR deleted = 1"),
                  "0")
            << table;
    EXPECT_EQ(value("SELECT CAST(value AS TEXT) FROM settings WHERE name = 'HHDeviceName'"), "Ann");
    EXPECT_EQ(value("SELECT CAST(value AS TEXT) FROM settings WHERE name = 'HHDeviceUniqueSerial'"), "0A1B");
    // Comparing bytes shows that the phone's file ends as a copy of the merged desktop file,
    // settings included.
    EXPECT_EQ(ScratchFolder::readFile(receivedPath()), ScratchFolder::readFile(desktopPath));
}
} // namespace
