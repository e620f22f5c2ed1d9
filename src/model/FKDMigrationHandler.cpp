/*
 * Creates or upgrades the tables of the default database and decides which files it may touch.
 * migrate wraps the work in one transaction, while migrateTo checks the file and then runs the
 * version steps. A new file is first made as version 18 and then takes the same step to 19 as an
 * existing file, so both reach the same schema by one path. isForeign guards both the shortcut for
 * current files and the steps themselves.
 */
#include "FKDMigrationHandler.h"

#include "ZuBase.h"
#include "ZuSqlite.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {
// One table to make: its name and the text that goes between the parentheses of its CREATE TABLE
// statement.
struct TableDefinition {
    const char* name;
    const char* columns;
};

// The tables of a version-18 file, in the order they are made. The handheld reads the same file, so
// these texts must stay exactly as they are.
constexpr std::array<TableDefinition, 12> kTables = {{
    {"currencies", "identifier integer PRIMARY KEY, symbol text, currency_id integer, conversion real, "
                   "deleted integer, modified integer"},
    {"settings", "identifier integer PRIMARY KEY, name text, value blob, deleted integer, modified integer"},
    {"transaction_types",
     "identifier integer PRIMARY KEY, uid blob, name text, debit_type integer, "
     "check_type integer, built_in integer, well_known_uid integer, palm_record_id integer, "
     "deleted integer, modified integer"},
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
     "specific text, specific_modified integer, beginning_balance real, beginning_balance_modified integer, "
     "icon_index integer, icon_index_modified integer, include_in_master_balance integer, "
     "include_in_master_balance_modified integer, online integer, online_modified integer, "
     "last_ending_balance "
     "real, last_ending_balance_modified integer, last_statement_closing_date real, "
     "last_statement_closing_date_modified integer, current_beginning_balance real, "
     "current_beginning_balance_modified integer, current_ending_balance real, "
     "current_ending_balance_modified "
     "integer, current_statement_date real, current_statement_date_modified integer, online_login blob, "
     "online_login_modified integer, fi_uid integer, fi_uid_modified integer, bank_id text, bank_id_modified "
     "integer, dt_end text, dt_end_modified integer, currency_id integer, currency_modified integer, "
     "category_id "
     "integer, category_modified integer, deleted integer, modified integer"},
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
    {"financial_institutes", "identifier integer PRIMARY KEY, i_uid integer, name text, last_update real, "
                             "last_profile_update real, info_version integer, url text, org text, fid text, "
                             "app_id text, app_ver text, profile text, deleted integer, modified integer"},
    {"payee_lookup_items",
     "identifier integer PRIMARY KEY, uid blob, name text, user_name text, palm_record_id "
     "integer, deleted integer, modified integer"},
}};

// A file counted as version 0 may already have an empty schema_info, hence IF NOT EXISTS.
constexpr const char* kCreateSchemaInfo = "CREATE TABLE IF NOT EXISTS schema_info (version integer)";

// The step from 18 to 19; the two blanks before "accounts" are part of the shared texts.
constexpr std::array<const char*, 2> kAddOnlineEndingBalance = {
    "ALTER TABLE  accounts add current_online_ending_balance real",
    "ALTER TABLE  accounts add current_online_ending_balance_modified integer",
};

// A table that already exists is kept as it stands, with its rows; its columns are not compared
// with the definition.
void createTables(ZuSqlite& database) {
    for (const TableDefinition& table : kTables)
        database.execute(std::string("CREATE TABLE IF NOT EXISTS ") + table.name + " (" + table.columns +
                         ")");
}

// SQLite refuses to add a column that exists, so this may run once per file; the version check in
// migrateTo sees to that. Rows already in accounts read null in both new columns.
void addOnlineEndingBalance(ZuSqlite& database) {
    for (const char* sql : kAddOnlineEndingBalance)
        database.execute(sql);
}

// 0 is a new file, or one whose schema_info was never filled.
bool isMigratable(int found, int version) {
    // With version 19, the found versions 0, 18 and 19 pass, while 17 and 20 are refused.
    return found == 0 || (found >= FKDMigrationHandler::kOldestMigratableVersion && found <= version);
}

// The comparison is case-sensitive and the known names are lower case, so the caller passes names
// already lowered.
bool isKnownTable(const std::string& name) {
    return name == "schema_info" ||
           std::any_of(kTables.begin(), kTables.end(),
                       [&](const TableDefinition& table) { return name == table.name; });
}
} // namespace

// Judges the file by its schema alone, without reading the rows of its data tables. The underscore
// is escaped because LIKE takes a bare one for any character, which would also hide a name such as
// "sqlitex".
bool FKDMigrationHandler::isForeign(ZuSqlite& database) {
    // SQLite's own tables and indexes (statistics, counters) may be in any file.
    auto rows = database
                    .createStatement("SELECT type, lower(name) FROM sqlite_master "
                                     "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                    ->execute();
    if (rows.empty()) return false;
    std::vector<std::string> tables;
    // Indexes, views and triggers are left out of the name check, but they did count as content
    // above: a file with nothing but a view has no schema_info and is foreign.
    for (const auto& row : rows)
        if (row[0] == "table") tables.push_back(row[1]);
    if (std::find(tables.begin(), tables.end(), "schema_info") == tables.end()) return true;
    // A file too old or too new may hold the tables of its version; it is refused for that version.
    if (!isMigratable(database.schemaVersion(), kCurrentVersion)) return false;
    // At version 19, a file with schema_info, accounts and a table "recipes" is foreign because of
    // the last one; a file lacking some of the known tables is not.
    return !std::all_of(tables.begin(), tables.end(), isKnownTable);
}

// The default records go into the migration's own transaction: a kill leaves the file as it was or
// whole, never with its tables and without the records that every file starts with.
bool FKDMigrationHandler::migrate(FKError* error, const DefaultRecordsLoader& loadDefaultRecords) {
    // Declared outside the try block so that the handler can roll it back and the commit can
    // follow the loading of the default records.
    std::unique_ptr<ZuTransaction> transaction;
    try {
        // Without a loader a current file returns before any transaction begins. With one, the
        // transaction is opened even at version 19, as the default records still have to be
        // written.
        if (!loadDefaultRecords && isCurrent(*ZuBase::requireDefaultDatabase())) return true;
        transaction = std::make_unique<ZuTransaction>();
        // A refusal comes before migrateTo's first write, so there is nothing to undo, and `error`
        // stays untouched.
        if (!migrateTo(kCurrentVersion)) return false;
    } catch (const std::exception& e) {
        // There is no transaction yet when the check for a current file itself raised, as it does
        // for a file that is no database.
        if (transaction) transaction->rollback();
        if (error) *error = FKError{kErrorDomain, kErrorCode, e.what()};
        return false;
    }
    // Runs outside the try block: an exception from the loader reaches the caller instead of
    // becoming `error`, and the commit below is skipped.
    if (loadDefaultRecords) loadDefaultRecords();
    transaction->commit();
    return true;
}

// Opening a current file writes nothing, so that a read-only file opens and reading leaves it as it was.
bool FKDMigrationHandler::isCurrent(ZuSqlite& database) {
    // The version is compared first, so the schema is searched for unknown tables only in a file
    // at version 19.
    return database.schemaVersion() == kCurrentVersion && !isForeign(database);
}

// Opens no transaction itself; migrate supplies one. All checks stand before the first statement
// that writes. Going to 19, a file at 0 gets the tables, the number 18, the two new columns and
// then 19; a file at 18 gets just the columns and 19. Going to 18, a file at 0 gets the tables
// without the new columns.
bool FKDMigrationHandler::migrateTo(int version) {
    std::shared_ptr<ZuSqlite> database = ZuBase::requireDefaultDatabase();
    if (isForeign(*database)) return false;
    int found = database->schemaVersion();
    if (!isMigratable(found, version)) return false;
    if (found == version) return true;
    database->execute(kCreateSchemaInfo);
    if (found == 0 && version >= kOldestMigratableVersion) {
        createTables(*database);
        database->setSchemaVersion(kOldestMigratableVersion);
    }
    // Holds for a found version of 0 as well as 18, since the tables just created have the shape
    // of version 18 and lack the online ending balance.
    if (found <= kOldestMigratableVersion && version > kOldestMigratableVersion)
        addOnlineEndingBalance(*database);
    // Written last, so the file bears the new number only after the steps leading to it have
    // succeeded.
    database->setSchemaVersion(version);
    return true;
}
