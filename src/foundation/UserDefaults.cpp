/*
 * Answers lookups from three layers of values under one mutex and saves the user's layer as a
 * whole on each change. Changes build a new dictionary from the current one and hand it to
 * store(), which expects the mutex to be held. The constructor and synchronize() fill the same
 * layer through readValues(); argument and registered values stay in memory.
 */
#include "UserDefaults.h"

#include "AtomicFile.h"
#include "Log.h"
#include "PropertyList.h"
#include "XdgFolder.h"

#include <filesystem>
#include <fmt/format.h>

namespace {
// Nothing for a file that cannot be read; a missing file holds no values.
std::optional<Value::Dictionary> readValues(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return Value::Dictionary{};
    std::optional<Value> contents = PropertyList::readFile(path);
    // A file whose top level is not a dictionary counts as unreadable, too.
    if (contents && contents->dictionary()) return *contents->dictionary();
    return std::nullopt;
}
} // namespace

UserDefaults::UserDefaults(std::string path) : _path(std::move(path)) {
    std::optional<Value::Dictionary> values = readValues(_path);
    if (!values)
        logWarning(fmt::format("The user defaults at {} could not be read; starting without them.", _path));
    _values = values.value_or(Value::Dictionary{});
}

UserDefaults& UserDefaults::standardUserDefaults() {
    // Built on the first call; the language makes that initialization happen once even when
    // threads race for it.
    static UserDefaults defaults(defaultPath());
    return defaults;
}

std::string UserDefaults::defaultPath() {
    return XdgFolder::path("XDG_CONFIG_HOME", ".config") + "/Fenmark/defaults.plist";
}

void UserDefaults::registerDefaults(const Value::Dictionary& defaults) {
    std::lock_guard lock(_mutex);
    for (const auto& [key, value] : defaults)
        _registered.insert_or_assign(key, value);
}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    // The order is the precedence: the first layer that has the key wins, and the value is copied
    // out while the lock is held.
    for (const Value::Dictionary* domain : {&_arguments, &_values, &_registered}) {
        if (auto it = domain->find(key); it != domain->end()) return it->second;
    }
    return {};
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    return objectForKey(key).stringValue();
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return objectForKey(key).boolValue();
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
    return objectForKey(key).intValue();
}

double UserDefaults::doubleForKey(const std::string& key) const {
    return objectForKey(key).doubleValue();
}

void UserDefaults::setObject(const Value& value, const std::string& key) {
    if (value.isNull()) {
        // Must come before the lock below: removeObject() takes the same mutex, which is not
        // recursive.
        removeObject(key);
        return;
    }
    std::lock_guard lock(_mutex);
    // The change is made on a copy, so if store() throws while converting it, _values is still the
    // old dictionary.
    Value::Dictionary values = _values;
    values.insert_or_assign(key, value);
    store(std::move(values));
}

void UserDefaults::setArgumentObject(const Value& value, const std::string& key) {
    std::lock_guard lock(_mutex);
    // Removing an argument uncovers the user's or registered value of the same key.
    if (value.isNull())
        _arguments.erase(key);
    else
        _arguments.insert_or_assign(key, value);
}

void UserDefaults::removeObject(const std::string& key) {
    std::lock_guard lock(_mutex);
    Value::Dictionary values = _values;
    // An unknown key ends here, without rewriting the file.
    if (values.erase(key) == 0) return;
    store(std::move(values));
}

void UserDefaults::synchronize() {
    std::optional<Value::Dictionary> values = readValues(_path);
    if (!values) {
        logWarning(
            fmt::format("The user defaults at {} could not be read again; keeping the values held.", _path));
        // Returning before the assignment keeps the current values; an empty dictionary from a
        // missing file does replace them.
        return;
    }
    std::lock_guard lock(_mutex);
    _values = std::move(*values);
}

// Call with _mutex held; it is not taken here.
void UserDefaults::store(Value::Dictionary values) {
    // Conversion comes first because it can throw for a value the format cannot hold, and nothing
    // has changed yet at this point.
    std::vector<uint8_t> bytes = PropertyList::toBytes(values, PropertyList::Format::Xml);
    // Set before the write, so a failed save still leaves the new values in force for this run.
    _values = std::move(values);
    try {
        AtomicFile::makePrivateDirectory(std::filesystem::path(_path).parent_path().string());
        AtomicFile::writeAtomically(_path, bytes);
    } catch (const std::system_error& e) {
        logWarning(fmt::format("The user defaults could not be saved: {}", e.what()));
    }
}
