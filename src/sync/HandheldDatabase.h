#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZuSqlite;

// A database received from a phone, opened so that nothing in the file can run code of its own
// (SQLite's defensive mode, trusted_schema off), and accepted only when its schema is the handheld
// tables and nothing else (no trigger, view, index or table of its own) and it names its device
// ("HHDeviceName" and "HHDeviceUniqueSerial", taken as cleaned UTF-8).
class HandheldDatabase {
public:
    // The largest database a phone may send or be sent, far above any household's.
    static constexpr int64_t kMaxDatabaseSize = int64_t(1) << 30;

    // Nothing when the file is missing, no database, or not a handheld database.
    static std::optional<HandheldDatabase> open(const std::string& path);

    const std::shared_ptr<ZuSqlite>& connection() const { return _connection; }
    const std::string& name() const { return _name; }
    const std::string& deviceId() const { return _deviceId; }
    // The first table holding an amount that is no number or lies beyond the range a database holds
    // (FKAmountRange); empty when every amount fits.
    std::string tableWithUnfitAmount() const;

private:
    HandheldDatabase(std::shared_ptr<ZuSqlite> connection, std::string name, std::string deviceId);
    static bool hasDatabaseHeader(const std::string& path);
    static std::string identity(const std::string& setting, const std::shared_ptr<ZuSqlite>& connection);
    static void harden(ZuSqlite& connection);
    static bool holdsTables(ZuSqlite& connection);

    std::shared_ptr<ZuSqlite> _connection;
    std::string _name;
    std::string _deviceId;
};
