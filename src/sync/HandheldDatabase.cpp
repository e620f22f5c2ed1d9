#include "HandheldDatabase.h"

#include "FKAmountRange.h"
#include "FKDSetting.h"
#include "FKDSyncReads.h"
#include "UniqueFd.h"
#include "Utf8Text.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>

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

struct AmountColumn {
    const char* table;
    const char* column;
};

constexpr std::array<AmountColumn, 10> kAmountColumns = {{
    {"transactions", "amount"},
    {"transactions", "base_amount"},
    {"splits", "amount"},
    {"accounts", "beginning_balance"},
    {"accounts", "last_ending_balance"},
    {"accounts", "current_beginning_balance"},
    {"accounts", "current_ending_balance"},
    {"categories", "budget_amount"},
    {"classes", "budget_amount"},
    {"payees", "budget_amount"},
}};
} // namespace

HandheldDatabase::HandheldDatabase(std::shared_ptr<ZuSqlite> connection, std::string name,
                                   std::string deviceId)
    : _connection(std::move(connection)), _name(std::move(name)), _deviceId(std::move(deviceId)) {}

std::optional<HandheldDatabase> HandheldDatabase::open(const std::string& path) {
    if (!hasDatabaseHeader(path) || !ZuSqlite::isValidDatabase(path)) return std::nullopt;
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

// Checked before SQLite reads the file: a regular file of a size a phone may send that starts with
// SQLite's header.
bool HandheldDatabase::hasDatabaseHeader(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3";
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxDatabaseSize)
        return false;
    std::array<char, sizeof kHeader> header{};
    return ::read(file.get(), header.data(), header.size()) == ssize_t(header.size()) &&
           std::equal(header.begin(), header.end(), kHeader);
}

// The phone's bytes are cleaned here, once, before they become list keys, folder names or list entries.
std::string HandheldDatabase::identity(const std::string& setting,
                                       const std::shared_ptr<ZuSqlite>& connection) {
    return Utf8Text::cleaned(FKDSyncReads::settingStringValueForName(setting, connection).value_or(""));
}

// A deleted record's amount is never merged. SQLite keeps a NaN as no value, which the records read
// as 0 like the phone does.
std::string HandheldDatabase::tableWithUnfitAmount() const {
    for (const AmountColumn& amount : kAmountColumns) {
        std::string column = amount.column;
        auto statement = _connection->createStatement(
            "SELECT 1 FROM " + std::string(amount.table) + " WHERE NOT coalesce(deleted, 0) AND " + column +
            " IS NOT NULL AND NOT (typeof(" + column + ") IN ('integer', 'real') AND abs(" + column +
            ") <= ?) LIMIT 1");
        statement->bindDouble(static_cast<double>(FKAmountRange::kMaxHundredths) / 100.0, 1);
        if (statement->step()) return amount.table;
    }
    return {};
}

void HandheldDatabase::harden(ZuSqlite& connection) {
    sqlite3* handle = connection.rawDatabaseHandle();
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK)
        throw std::runtime_error("the handheld database cannot be opened defensively");
}

// Exactly the handheld tables, and perhaps the schema version table: a trigger, view, index or table
// of the phone's own would become part of the desktop database made from this file.
bool HandheldDatabase::holdsTables(ZuSqlite& connection) {
    auto rows = connection.createStatement("SELECT type, lower(name) FROM sqlite_schema")->execute();
    std::set<std::string> tables;
    for (const auto& row : rows) {
        bool known =
            std::find(kHandheldTables.begin(), kHandheldTables.end(), row[1]) != kHandheldTables.end();
        if (row[0] != "table" || !(known || row[1] == "schema_info")) return false;
        if (known) tables.insert(row[1]);
    }
    return tables.size() == kHandheldTables.size();
}
