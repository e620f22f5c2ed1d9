#pragma once

#include "FKDSettingGenerated.h"

#include <optional>
#include <string>

// The setting names of the system. Typed values are keyed archives of one value under kValueKey; raw
// values are the bytes themselves.
inline constexpr const char* kValueKey = "value";
inline constexpr const char* kPasswordCribName = "PasswordCribName";                // raw: the password crib
inline constexpr const char* kBaseCurrencyIdSetting = "baseCurrencyId";             // typed integer
inline constexpr const char* kBaseCurrencyIdPlainSetting = "baseCurrencyIdPlain";   // raw decimal text
inline constexpr const char* kUnassignedCategorySetting = "UnassignedCategoryKey";  // typed double
inline constexpr const char* kUnassignedClassSetting = "UnassignedClassKey";        // typed double
inline constexpr const char* kChangeNumberSetting = "changeNumber";                 // typed integer
inline constexpr const char* kHHDeviceNameSetting = "HHDeviceName";                 // raw text
inline constexpr const char* kHHDeviceUniqueSerialSetting = "HHDeviceUniqueSerial"; // raw text

// A named value kept in the user's database, so that it travels with it to the handheld.
class FKDSetting : public FKDSettingGenerated {
public:
    using FKDSettingGenerated::FKDSettingGenerated;
    using FKDSettingGenerated::setValue;

    // The typed value; null without a value. KeyedArchive::DecodeError for a value of another form.
    Value valueAsObject() const;
    // Not saved. std::invalid_argument for a value that a typed setting cannot hold.
    void setValueFromObject(const Value& object);

    // The raw value of the setting of that name (letter case does not count); nothing without one.
    static std::optional<Value::Data> valueForName(const std::string& name);
    // Creates and saves, changes and saves, or removes for good (no value) the setting of that name.
    static void setValue(const std::optional<Value::Data>& value, const std::string& name);
    // 0 without the setting; 1, logged, when its value is not a typed number.
    static int intValueForName(const std::string& name);
    static void setIntValue(int value, const std::string& name);
    // 0.0 without the setting; KeyedArchive::DecodeError when its value is not a typed number.
    static double doubleValueForName(const std::string& name);
    static void setDoubleValue(double value, const std::string& name);
};
