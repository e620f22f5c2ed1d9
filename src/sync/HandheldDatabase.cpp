#include "HandheldDatabase.h"

#include "FKDSetting.h"
#include "FKDSyncReads.h"
#include "Utf8Text.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <array>
#include <sqlite3.h>
#include <stdexcept>

namespace {
constexpr std::array<const char*, 12> kHandheldTables = {
    "accounts",
    "categories",
    "classes",
    "currencies",
    "financial_institutes",
    "payees",
    "scheduled_transactions",
    "splits",
    "transactions",
    "transaction_types",
    "payee_lookup_items",
    "settings",
};
}

HandheldDatabase::HandheldDatabase(std::shared_ptr<ZuSqlite> connection, std::string name,
                                   std::string deviceId)
    : _connection(std::move(connection)), _name(std::move(name)), _deviceId(std::move(deviceId)) {}

std::optional<HandheldDatabase> HandheldDatabase::open(const std::string& path) {
    if (!ZuSqlite::isValidDatabase(path)) return std::nullopt;
    try {
        auto connection = ZuSqlite::create(path);
        harden(*connection);
        if (!holdsTables(*connection)) return std::nullopt;
        std::string name = identity(kHHDeviceNameSetting, connection);
        std::string deviceId = identity(kHHDeviceUniqueSerialSetting, connection);
        if (name.empty() || deviceId.empty()) return std::nullopt;
        return HandheldDatabase(connection, name, deviceId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The phone's bytes are cleaned here, once, before they become list keys, folder names or list entries.
std::string HandheldDatabase::identity(const std::string& setting,
                                       const std::shared_ptr<ZuSqlite>& connection) {
    return Utf8Text::cleaned(FKDSyncReads::settingStringValueForName(setting, connection).value_or(""));
}

void HandheldDatabase::harden(ZuSqlite& connection) {
    sqlite3* handle = connection.rawDatabaseHandle();
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK)
        throw std::runtime_error("the handheld database cannot be opened defensively");
}

bool HandheldDatabase::holdsTables(ZuSqlite& connection) {
    auto statement = connection.createStatement(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    for (const char* table : kHandheldTables) {
        statement->reset();
        statement->bindText(table, 1);
        if (statement->executeSingleIntegerResult() != 1) return false;
    }
    return true;
}
