/*
 * Runs the schema migration on real SQLite files and checks the resulting tables, the version row
 * and the reported error. Each test prepares a file with raw SQL, opens it as the default database
 * and then calls the migration, which works on that default. Outcomes fall into three groups:
 * success, a refusal that returns false with an empty error, and a failure that returns false with
 * a filled one. Refusals and failures must leave the file as it was, so several tests compare its
 * contents before and after.
 */
#include "FKDMigrationHandler.h"

#include "InternalInconsistencyException.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sqlite3.h>

namespace {
// What a version-19 file's sqlite_master holds: the handheld reads these tables by these columns.
const std::map<std::string, std::string> kVersion19Tables = {
    {"schema_info", "version integer"},
    {"currencies",
     "identifier integer PRIMARY KEY, symbol text, currency_id integer, conversion real, deleted "
     "integer, modified integer"},
    {"settings", "identifier integer PRIMARY KEY, name text, value blob, deleted integer, modified integer"},
    {"transaction_types",
     "identifier integer PRIMARY KEY, uid blob, name text, debit_type integer, check_type "
     "integer, built_in integer, well_known_uid integer, palm_record_id integer, deleted "
     "integer, modified integer"},
    {"classes",
     "identifier integer PRIMARY KEY, uid blob, name text, well_known_uid integer, budget_amount real, "
     "palm_record_id integer, deleted integer, modified integer"},
    {"payees",
     "identifier integer PRIMARY KEY, uid blob, name text, budget_amount real, palm_record_id integer, "
     "memorized_transaction_id integer, deleted integer, modified integer"},
    {"categories",
     "identifier integer PRIMARY KEY, uid blob, name text, parent_uid integer, well_known_uid "
     "integer, icon_index integer, budget_amount real, palm_record_id integer, deleted integer, "
     "modified integer, parent_id integer"},
    {"accounts",
     "identifier integer PRIMARY KEY, uid blob, name text, name_modified integer, type_index integer, "
     "type_index_modified integer, bank text, bank_modified integer, number text, number_modified integer, "
     "specific "
     "text, specific_modified integer, beginning_balance real, beginning_balance_modified integer, "
     "icon_index "
     "integer, icon_index_modified integer, include_in_master_balance integer, "
     "include_in_master_balance_modified "
     "integer, online integer, online_modified integer, last_ending_balance real, "
     "last_ending_balance_modified "
     "integer, last_statement_closing_date real, last_statement_closing_date_modified integer, "
     "current_beginning_balance real, current_beginning_balance_modified integer, current_ending_balance "
     "real, "
     "current_ending_balance_modified integer, current_statement_date real, current_statement_date_modified "
     "integer, online_login blob, online_login_modified integer, fi_uid integer, fi_uid_modified integer, "
     "bank_id "
     "text, bank_id_modified integer, dt_end text, dt_end_modified integer, currency_id integer, "
     "currency_modified integer, category_id integer, category_modified integer, deleted integer, modified "
     "integer, current_online_ending_balance real, current_online_ending_balance_modified integer"},
    {"splits",
     "identifier integer PRIMARY KEY, amount real, memo text, split_index integer, transfer_uid blob, "
     "split_class_id integer, category_id integer, deleted integer, modified integer, transaction_id "
     "integer"},
    {"transactions",
     "identifier integer PRIMARY KEY, uid blob, palm_record_id integer, amount real, memo text, payee_name "
     "text, "
     "date real, specific text, pending_reconcile integer, status integer, base_amount real, accepted "
     "integer, "
     "kind integer, split_transfer integer, split_transfer_index integer, transfer_uid blob, fit_id text, "
     "payee_lookup_item_uid blob, match_uid blob, transaction_class_id integer, category_id integer, "
     "original_currency_id integer, type_id integer, deleted integer, modified integer, account_id integer"},
    {"scheduled_transactions", "identifier integer PRIMARY KEY, uid blob, palm_record_id integer, date real, "
                               "next_date real, frequency integer, repeat_count integer, entry_type integer, "
                               "alarm_days_before integer, transaction_id integer, deleted integer, modified "
                               "integer"},
    {"financial_institutes",
     "identifier integer PRIMARY KEY, i_uid integer, name text, last_update real, "
     "last_profile_update real, info_version integer, url text, org text, fid text, app_id "
     "text, app_ver text, profile text, deleted integer, modified integer"},
    {"payee_lookup_items",
     "identifier integer PRIMARY KEY, uid blob, name text, user_name text, palm_record_id "
     "integer, deleted integer, modified integer"},
};

// sqlite_master keeps each table's text as "CREATE TABLE name (columns)".
std::map<std::string, std::string> createTexts(const std::map<std::string, std::string>& tables) {
    std::map<std::string, std::string> texts;
    for (const auto& [name, columns] : tables)
        texts[name] = "CREATE TABLE " + name + " (" + columns + ")";
    return texts;
}

// Gives each test its own folder with one database file. The helpers that read tables and versions
// go through the default database, so open() has to come before them.
class FKDMigrationHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/fk-migration-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        _folder = folder;
    }
    void TearDown() override {
        // Lets go of the default connection before its file is removed, and leaves no default
        // behind for the next test, which NeedsADefaultDatabase relies on.
        ZuSqlite::setDefaultDatabase(nullptr);
        std::filesystem::remove_all(_folder);
    }

    // Opens the test file as the default database, first running `setup` on it when given.
    std::shared_ptr<ZuSqlite> open(const std::vector<std::string>& setup = {}) {
        // Drops the previous default first, so that a second open() in a test starts with a new
        // connection. The file itself is kept: whatever earlier calls wrote is still there, and
        // setup statements run on top of it.
        ZuSqlite::setDefaultDatabase(nullptr);
        auto database = ZuSqlite::create(path());
        for (const std::string& sql : setup)
            database->execute(sql);
        ZuSqlite::setDefaultDatabase(database);
        return database;
    }

    // The path is the same throughout a test, which is what makes reopening the file possible.
    std::string path() const { return _folder + "/user.fkdatabase"; }

    // Maps each table's name to its stored CREATE text. Views and indexes are left out, but
    // SQLite's own tables, such as those ANALYZE makes, would be included.
    std::map<std::string, std::string> tables() {
        std::map<std::string, std::string> texts;
        auto rows = ZuSqlite::defaultDatabase()
                        ->createStatement("SELECT name, sql FROM sqlite_master WHERE type='table'")
                        ->execute();
        for (const auto& row : rows)
            texts[row[0]] = row[1];
        return texts;
    }

    // Returns every row instead of the first, so a migration that added a second version row would
    // not pass for one that replaced it.
    std::vector<std::vector<std::string>> versionRows() {
        return ZuSqlite::defaultDatabase()->createStatement("SELECT version FROM schema_info")->execute();
    }

    std::string _folder;
};

// One row with one field: comparing with it checks both the version and that it is stored once.
const std::vector<std::vector<std::string>> kVersion19Row = {{"19"}};

TEST_F(FKDMigrationHandlerTest, NewFileGetsTheWholeSchema) {
    open();
    FKError error;
    ASSERT_TRUE(FKDMigrationHandler::migrate(&error));
    EXPECT_EQ(error, FKError());
    // Compares the CREATE texts literally, so a changed column order, type or even spacing fails,
    // as does an additional or absent table.
    EXPECT_EQ(tables(), createTexts(kVersion19Tables));
    EXPECT_EQ(versionRows(), kVersion19Row);
    auto columns = ZuSqlite::defaultDatabase()->createStatement("PRAGMA table_info(accounts)")->execute();
    // Counts the columns as SQLite parsed them, one row per column: 44 up to "modified", plus the
    // online ending balance and its modified flag at the end.
    EXPECT_EQ(columns.size(), 46u);
}

TEST_F(FKDMigrationHandlerTest, EmptySchemaInfoCountsAsNew) {
    // The table exists but has no row, so there is no version to read. The file must then take the
    // path of a new one and end with a single row of 19.
    open({"CREATE TABLE schema_info (version integer)"});
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    EXPECT_EQ(tables(), createTexts(kVersion19Tables));
    EXPECT_EQ(versionRows(), kVersion19Row);
}

TEST_F(FKDMigrationHandlerTest, TablesAlreadyThereKeepTheirColumns) {
    // Without a version row this counts as new, so the other tables are created around the
    // existing one. The short currencies table is neither replaced nor widened to the full column
    // list.
    open({"CREATE TABLE schema_info (version integer)",
          "CREATE TABLE currencies (identifier integer PRIMARY KEY, symbol text)"});
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    auto expected = createTexts(kVersion19Tables);
    expected["currencies"] = "CREATE TABLE currencies (identifier integer PRIMARY KEY, symbol text)";
    EXPECT_EQ(tables(), expected);
}

TEST_F(FKDMigrationHandlerTest, Version18GetsTheOnlineEndingBalance) {
    // Accounts has just two columns here, which is enough because the step from 18 to 19 appends
    // its own two without looking at the rest.
    open({"CREATE TABLE schema_info (version integer)", "INSERT INTO schema_info VALUES (18)",
          "CREATE TABLE accounts (identifier integer PRIMARY KEY, name text)"});
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    auto texts = tables();
    EXPECT_EQ(texts.size(), 2u); // nothing else is created
    // SQLite edits the stored text when a column is added, so the new columns appear after the
    // last old one, in the order they were added.
    EXPECT_EQ(texts["accounts"],
              "CREATE TABLE accounts (identifier integer PRIMARY KEY, name text, "
              "current_online_ending_balance real, current_online_ending_balance_modified integer)");
    EXPECT_EQ(versionRows(), kVersion19Row);
}

// Not even the version row is rewritten: the file's bytes stay the same.
TEST_F(FKDMigrationHandlerTest, ACurrentFileIsOnlyRead) {
    open();
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    ZuSqlite::defaultDatabase()->execute("ANALYZE"); // SQLite's own statistics table is no stranger
    const std::string before = ScratchFolder::readFile(path());
    // Reopening gives a connection whose change counter starts at 0; the one before has already
    // counted the inserts of the first migration and of ANALYZE.
    auto database = open();
    FKError error;
    EXPECT_TRUE(FKDMigrationHandler::migrate(&error));
    EXPECT_EQ(error, FKError());
    // The counter covers inserted, updated and deleted rows but not schema changes, which the
    // comparison of the file's bytes catches. It in turn notices a row rewritten with the same
    // value, which could leave the bytes equal.
    EXPECT_EQ(sqlite3_total_changes(database->rawDatabaseHandle()), 0);
    EXPECT_EQ(ScratchFolder::readFile(path()), before);
}

// Another program's file: refused without an error, and nothing is written.
TEST_F(FKDMigrationHandlerTest, ForeignFilesAreRefusedUntouched) {
    // A single unknown table or view is enough, whether schema_info is absent, empty or at 19. The
    // second case has only a familiar name, which does not count as proof of ownership.
    const std::vector<std::string> cases[] = {
        {"CREATE TABLE moz_places (id integer PRIMARY KEY, url text)"},
        {"CREATE TABLE accounts (identifier integer PRIMARY KEY)"}, // ours by name, but no schema_info
        {"CREATE VIEW v AS SELECT 1"},
        {"CREATE TABLE schema_info (version integer)", "CREATE TABLE notes (body text)"},
        {"CREATE TABLE schema_info (version integer)", "INSERT INTO schema_info VALUES (19)",
         "CREATE TABLE Notes (body text)"},
    };
    for (const auto& setup : cases) {
        SCOPED_TRACE(setup.back());
        // open() keeps existing contents, so without this the tables of one case would carry over
        // into the next and decide its result.
        std::filesystem::remove(path());
        open(setup);
        // The first open() wrote the setup statements; this second one supplies a connection with
        // no changes counted yet.
        auto database = open();
        const std::string before = ScratchFolder::readFile(path());
        EXPECT_TRUE(FKDMigrationHandler::isForeign(*database));
        FKError error;
        EXPECT_FALSE(FKDMigrationHandler::migrate(&error));
        // An empty error is how a caller tells a refusal from a migration that broke, which
        // reports code -1.
        EXPECT_EQ(error, FKError());
        // The lower-level call has to refuse by itself too, since it can be reached without going
        // through migrate().
        EXPECT_FALSE(FKDMigrationHandler::migrateTo(FKDMigrationHandler::kCurrentVersion));
        EXPECT_EQ(sqlite3_total_changes(database->rawDatabaseHandle()), 0);
        EXPECT_EQ(ScratchFolder::readFile(path()), before);
    }
}

TEST_F(FKDMigrationHandlerTest, OursEvenWithSQLitesTablesOrOurIndexes) {
    // A file with no tables at all can still become ours, so it must not be taken for another
    // program's.
    EXPECT_FALSE(FKDMigrationHandler::isForeign(*open())); // empty
    open({"CREATE TABLE schema_info (version integer)"});
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    // Neither the index nor the statistics table written by ANALYZE is part of the expected
    // schema, yet both may appear in a file of ours.
    auto database = open({"CREATE INDEX by_date ON transactions (date)", "ANALYZE"});
    EXPECT_FALSE(FKDMigrationHandler::isForeign(*database));
    // An older file may hold tables that later versions dropped: refused for its version instead.
    database->execute("CREATE TABLE old_budgets (amount real)");
    // The version decides how an unknown table is judged: at 17 it is tolerated here, while at 19
    // the Notes table above makes the file foreign.
    database->setSchemaVersion(17);
    EXPECT_FALSE(FKDMigrationHandler::isForeign(*database));
}

// Too old to migrate, or made by a newer program: refused without an error, and nothing is written.
TEST_F(FKDMigrationHandlerTest, RefusedVersionsChangeNothing) {
    // 17 and 20 are the nearest neighbours of the accepted versions 18 and 19; the others lie
    // further out, including a negative one.
    for (int version : {17, 1, -3, 20, 1000}) {
        SCOPED_TRACE(version);
        // All rounds share one file, so schema_info is dropped and rebuilt with the next version,
        // while accounts stays from the first round.
        open({"DROP TABLE IF EXISTS schema_info", "CREATE TABLE schema_info (version integer)",
              "INSERT INTO schema_info VALUES (" + std::to_string(version) + ")",
              "CREATE TABLE IF NOT EXISTS accounts (identifier integer PRIMARY KEY)"});
        auto before = tables();
        FKError error;
        EXPECT_FALSE(FKDMigrationHandler::migrate(&error));
        EXPECT_EQ(error, FKError());
        EXPECT_EQ(tables(), before);
        // The refused version must still be in place, so that the program which wrote the file can
        // go on reading it.
        EXPECT_EQ(versionRows(), (std::vector<std::vector<std::string>>{{std::to_string(version)}}));
    }
}

// The second ALTER fails after the tables were made and the first ALTER ran: all of it is undone.
TEST_F(FKDMigrationHandlerTest, FailingStatementRollsEverythingBack) {
    // Only the second of the two added columns exists beforehand. Adding
    // current_online_ending_balance therefore works and adding its modified flag fails, which
    // leaves a finished ALTER to be undone along with the new tables.
    const std::string accounts = "CREATE TABLE accounts (identifier integer PRIMARY KEY, "
                                 "current_online_ending_balance_modified integer)";
    const std::string schemaInfo = "CREATE TABLE schema_info (version integer)";
    open({schemaInfo, accounts});
    FKError error;
    EXPECT_FALSE(FKDMigrationHandler::migrate(&error));
    EXPECT_EQ(error.domain, "NSCocoaErrorDomain");
    EXPECT_EQ(error.code, -1);
    // The description carries SQLite's own message, so the cause of the failure reaches the
    // caller.
    EXPECT_NE(error.description.find("duplicate column"), std::string::npos) << error.description;
    // Exactly the two original tables remain, with their original texts: no created table and no
    // added column survived.
    EXPECT_EQ(tables(),
              (std::map<std::string, std::string>{{"schema_info", schemaInfo}, {"accounts", accounts}}));
    // The rollback left the same starting point, so this call fails in the same way and must cope
    // with a null error pointer.
    EXPECT_FALSE(FKDMigrationHandler::migrate()); // no place for the error
}

TEST_F(FKDMigrationHandlerTest, DefaultRecordsLoadAfterTheMigrationIsCommitted) {
    int loads = 0;
    open();
    // The callback queries the default database from inside migrate() and already finds version
    // 19, so records created there meet the finished schema.
    ASSERT_TRUE(FKDMigrationHandler::migrate(nullptr, [&] {
        EXPECT_EQ(versionRows(), kVersion19Row);
        ++loads;
    }));
    // Counts the calls, because a second one would load the default records twice.
    EXPECT_EQ(loads, 1);
}

TEST_F(FKDMigrationHandlerTest, RefusedNewFileLoadsNothing) {
    // Version 5 is too old to migrate, so the refusal must come before the callback; default
    // records would otherwise be written to tables that do not fit them.
    open({"CREATE TABLE schema_info (version integer)", "INSERT INTO schema_info VALUES (5)"});
    bool loaded = false;
    EXPECT_FALSE(FKDMigrationHandler::migrate(nullptr, [&] { loaded = true; }));
    EXPECT_FALSE(loaded);
}

TEST_F(FKDMigrationHandlerTest, NeedsADefaultDatabase) {
    // This test does not call open(), so no default database is set. migrateTo() throws in that
    // state, whereas migrate() turns the same condition into false with code -1, sparing its
    // callers the exception.
    EXPECT_THROW(FKDMigrationHandler::migrateTo(FKDMigrationHandler::kCurrentVersion),
                 InternalInconsistencyException);
    FKError error;
    EXPECT_FALSE(FKDMigrationHandler::migrate(&error));
    EXPECT_EQ(error.code, -1);
}
} // namespace
