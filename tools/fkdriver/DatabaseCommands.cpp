#include "DriverCommand.h"
#include "FKDMigrationHandler.h"
#include "ZuSqlite.h"

#include <cstdio>

namespace {
// Opens (or creates) the file as the default database and migrates it; the answer of the migration.
bool openAndMigrate(const std::string& path) {
    ZuSqlite::setDefaultDatabase(ZuSqlite::create(path));
    FKError error;
    bool migrated = FKDMigrationHandler::migrate(&error);
    ZuSqlite::setDefaultDatabase(nullptr);
    if (!migrated) {
        int version = ZuSqlite::create(path)->schemaVersion();
        std::string reason = error.description.empty()
                                 ? "schema version " + std::to_string(version) + " cannot be migrated"
                                 : error.description;
        std::fprintf(stderr, "fkdriver: %s: %s\n", path.c_str(), reason.c_str());
    }
    return migrated;
}

int migrateCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    args.finish(1);
    return openAndMigrate(path) ? 0 : 1;
}

const DriverRegistration newCommand({"new", "DB", "create or open the database file and bring it to the current schema",
                                     {}, migrateCommand});
const DriverRegistration migrate({"migrate", "DB", "bring the database file to the current schema", {},
                                  migrateCommand});
} // namespace
