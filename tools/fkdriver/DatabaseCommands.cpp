#include "DriverCommand.h"
#include "FKDMigrationHandler.h"
#include "FKDocumentDatabase.h"
#include "ZuSqlite.h"

#include <cstdio>

namespace {
void reportMigrationFailure(const std::string& path, const std::optional<FKError>& error, int version) {
    std::string reason =
        error ? error->description : "schema version " + std::to_string(version) + " cannot be migrated";
    std::fprintf(stderr, "fkdriver: %s: %s\n", path.c_str(), reason.c_str());
}

// Opens (or creates) the file as the default database and migrates it; the answer of the migration.
bool openAndMigrate(const std::string& path) {
    ZuSqlite::setDefaultDatabase(ZuSqlite::create(path));
    FKError error{"", 0, ""};
    bool migrated = FKDMigrationHandler::migrate(&error);
    ZuSqlite::setDefaultDatabase(nullptr);
    if (!migrated)
        reportMigrationFailure(path, error.domain.empty() ? std::nullopt : std::optional(error),
                               ZuSqlite::create(path)->schemaVersion());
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
    FKDocumentDatabase document(path);
    if (!document.canMigrate())
        reportMigrationFailure(path, document.migrationError(), document.schemaVersion());
    return document.canMigrate() ? 0 : 1;
}

const DriverRegistration
    newDatabase({"new",
                 "DB",
                 "open the database file as the desktop does: create a missing one with its "
                 "default records, bring it to the current schema",
                 {},
                 newCommand,
                 true});
const DriverRegistration
    migrate({"migrate", "DB", "bring the database file to the current schema", {}, migrateCommand, true});
} // namespace
