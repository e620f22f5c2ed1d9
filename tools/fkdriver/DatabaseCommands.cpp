/*
 * Registers the two commands that bring a database file to the current schema. One insists on an
 * existing file and runs the migration handler on it directly; the other goes through
 * openDocument, which may create the file. Both turn the outcome into exit code 0 or 1.
 */
#include "DriverCommand.h"
#include "DriverSupport.h"
#include "FKDMigrationHandler.h"
#include "ZuSqlite.h"

namespace {
// Opens the existing file as the default database and migrates it; the answer of the migration.
bool openAndMigrate(const std::string& path) {
    if (!requireDatabaseFile(path)) return false;
    if (FKDocumentDatabase::isForeignFile(path)) {
        reportCannotOpen(path, std::nullopt, 0, true);
        return false;
    }
    // The migration handler is given no database, so the file has to be the default one while it
    // runs. The default is cleared before reporting, but the local pointer still serves for
    // schemaVersion().
    auto database = ZuSqlite::open(path);
    ZuSqlite::setDefaultDatabase(database);
    FKError error{"", 0, ""};
    bool migrated = FKDMigrationHandler::migrate(&error);
    ZuSqlite::setDefaultDatabase(nullptr);
    // An empty error domain means the migration gave no error of its own; the report then names
    // the schema version instead.
    if (!migrated)
        reportCannotOpen(path, error.domain.empty() ? std::nullopt : std::optional(error),
                         database->schemaVersion(), false);
    return migrated;
}

int migrateCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    args.finish(1);
    return openAndMigrate(path) ? 0 : 1;
}

// Opens the file as the desktop does: a new file gets its default records.
int newCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    args.finish(1);
    return openDocument(path, FKDocumentDatabase::Intent::CreateIfMissing) ? 0 : 1;
}

const DriverRegistration
    newDatabase({"new",
                 "DB",
                 "open the database file as the desktop does: create a missing one with its "
                 "default records, bring it to the current schema",
                 {},
                 newCommand,
                 true});
const DriverRegistration migrate(
    {"migrate", "DB", "bring the existing database file to the current schema", {}, migrateCommand, true});
} // namespace
