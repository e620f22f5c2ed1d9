#pragma once

#include "FKDMigrationHandler.h"
#include "HandheldUsersList.h"
#include "SqlFile.h"
#include "SyncDataFolder.h"
#include "ZuSqlite.h"

#include <filesystem>
#include <string>

// The database files of a sync, set up with plain SQL: the phone's and the desktop's of its user.
namespace SyncDatabaseBuilders {
// A database of that schema version (18 is the phone's) holding the rows of `sql`.
inline void makeDatabase(const std::string& path, int version, const std::string& sql) {
    {
        auto database = ZuSqlite::create(path);
        auto kept = ZuSqlite::defaultDatabase();
        ZuSqlite::setDefaultDatabase(database);
        FKDMigrationHandler::migrateTo(version);
        ZuSqlite::setDefaultDatabase(kept);
    }
    if (!sql.empty()) SqlFile(path).exec(sql);
}

inline std::string deviceSettings(const std::string& name, const std::string& deviceId) {
    return "INSERT INTO settings (name, value, deleted, modified) VALUES ('HHDeviceName', CAST('" + name +
           "' AS BLOB), 0, 0), ('HHDeviceUniqueSerial', CAST('" + deviceId + "' AS BLOB), 0, 0);";
}

// The file as the phone sends it, at `path`.
inline void handheld(const std::string& path, const std::string& sql, const std::string& name = "Ann",
                     const std::string& device = "0A1B") {
    std::filesystem::remove(path);
    makeDatabase(path, 18, deviceSettings(name, device) + sql);
}

// The user's desktop database from an earlier sync, with the device in the users list; its path.
inline std::string desktop(const std::string& sql, const std::string& name = "Ann",
                           const std::string& device = "0A1B") {
    SyncDataFolder::createUserFolder(name, device);
    std::string path = SyncDataFolder::databasePath(name, device);
    makeDatabase(path, 19, sql);
    HandheldUsersList::registerHandheld(name, device);
    return path;
}
} // namespace SyncDatabaseBuilders
