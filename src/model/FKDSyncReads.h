#pragma once

#include "FKDCurrency.h"
#include "FKDSetting.h"

#include <memory>
#include <optional>
#include <string>

class ZuSqlite;

// Reads of the handheld's file that the merge needs beyond the generic detached finders. Each answers
// records outside every identity map; a missing connection is "default database not set".
class FKDSyncReads {
public:
    // The non-deleted currency with that currency id; nullptr without one.
    static FKDCurrency::Pointer findFirstCurrencyByCurrencyId(int currencyId,
                                                              const std::shared_ptr<ZuSqlite>& database);
    // The non-deleted setting of that name, blind to ASCII case; nullptr without one.
    static FKDSetting::Pointer findFirstSettingByName(const std::string& name,
                                                      const std::shared_ptr<ZuSqlite>& database);
    // The raw value; nothing without the setting.
    static std::optional<Value::Data> settingValueForName(const std::string& name,
                                                          const std::shared_ptr<ZuSqlite>& database);
    // The raw value read as text, byte for byte; nothing without the setting.
    static std::optional<std::string> settingStringValueForName(const std::string& name,
                                                                const std::shared_ptr<ZuSqlite>& database);
    // The integer of a typed setting; 0 without the setting. KeyedArchive::DecodeError for a value of
    // another form.
    static int settingIntValueForName(const std::string& name, const std::shared_ptr<ZuSqlite>& database);
};
