/*
 * Reads currencies and settings from the database passed in instead of the default one. The
 * setting reads build on each other: the finder gets the row, the next step its raw bytes, and the
 * last ones turn these into text or an integer. A missing setting passes through each step as
 * nothing, and becomes 0 for the integer.
 */
#include "FKDSyncReads.h"

#include "KeyedArchive.h"

FKDCurrency::Pointer FKDSyncReads::findFirstCurrencyByCurrencyId(int currencyId,
                                                                 const std::shared_ptr<ZuSqlite>& database) {
    return FKDCurrency::findFirstBy(FKDCurrency::kCurrencyId, Value(currencyId), database);
}

FKDSetting::Pointer FKDSyncReads::findFirstSettingByName(const std::string& name,
                                                         const std::shared_ptr<ZuSqlite>& database) {
    return FKDSetting::findFirstBy(FKDSetting::kName, Value(name), database);
}

std::optional<Value::Data> FKDSyncReads::settingValueForName(const std::string& name,
                                                             const std::shared_ptr<ZuSqlite>& database) {
    auto setting = findFirstSettingByName(name, database);
    if (!setting) return std::nullopt;
    return setting->value();
}

std::optional<std::string>
FKDSyncReads::settingStringValueForName(const std::string& name, const std::shared_ptr<ZuSqlite>& database) {
    auto value = settingValueForName(name, database);
    if (!value) return std::nullopt;
    return std::string(value->begin(), value->end());
}

int FKDSyncReads::settingIntValueForName(const std::string& name, const std::shared_ptr<ZuSqlite>& database) {
    auto value = settingValueForName(name, database);
    if (!value) return 0;
    // A decoding error goes on to the caller here, whereas FKDSetting::intValueForName logs it and
    // answers 1.
    return static_cast<int>(KeyedArchive::unarchive(*value, kValueKey).intValue());
}
