/*
 * Stores and reads named values in the settings table, either as raw bytes or as a keyed archive
 * of one value. The static functions work by name: each finds the row, and the typed ones add an
 * archive step on top of the raw read or write. Writing by name saves at once, while
 * setValueFromObject changes just the record in hand.
 */
#include "FKDSetting.h"

#include "KeyedArchive.h"
#include "Log.h"

namespace {
Value::Data archived(const Value& value) {
    return KeyedArchive::archive(value, kValueKey);
}

// The typed number of a stored value.
Value number(const Value::Data& stored) {
    Value value = KeyedArchive::unarchive(stored, kValueKey);
    // An archive that decodes to something else, such as text, is refused instead of being read as
    // 0.
    if (!value.isNumber()) throw KeyedArchive::DecodeError("the archived value is not a number");
    return value;
}
} // namespace

Value FKDSetting::valueAsObject() const {
    Value stored = valueAt(kValue);
    return stored.data() ? KeyedArchive::unarchive(*stored.data(), kValueKey) : Value();
}

void FKDSetting::setValueFromObject(const Value& object) {
    setValue(archived(object));
}

std::optional<Value::Data> FKDSetting::valueForName(const std::string& name) {
    Pointer setting = findFirstByName(name);
    if (!setting) return std::nullopt;
    Value stored = setting->valueAt(kValue);
    // A row without data answers like a missing setting.
    if (!stored.data()) return std::nullopt;
    return *stored.data();
}

void FKDSetting::setValue(const std::optional<Value::Data>& value, const std::string& name) {
    Pointer setting = findFirstByName(name);
    if (!setting) {
        // With neither a row nor a value there is nothing to do, and no empty row is made.
        if (value) create({{"value", *value}, {"name", name}})->save();
    } else if (!value) {
        setting->remove();
    } else {
        setting->setValue(value);
        setting->save();
    }
}

int FKDSetting::intValueForName(const std::string& name) {
    std::optional<Value::Data> stored = valueForName(name);
    if (!stored) return 0;
    // Catches both an unreadable archive and the refusal in number().
    try {
        return static_cast<int>(number(*stored).intValue());
    } catch (const KeyedArchive::DecodeError& e) {
        logWarning(e.what());
        return 1;
    }
}

void FKDSetting::setIntValue(int value, const std::string& name) {
    setValue(archived(value), name);
}

double FKDSetting::doubleValueForName(const std::string& name) {
    std::optional<Value::Data> stored = valueForName(name);
    return stored ? number(*stored).doubleValue() : 0.0;
}

void FKDSetting::setDoubleValue(double value, const std::string& name) {
    setValue(archived(value), name);
}
