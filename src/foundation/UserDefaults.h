#pragma once

#include "Value.h"

#include <cstdint>
#include <mutex>
#include <string>

// The user's settings that outlive a run: the user's own values, kept in an XML property list, over a
// registration domain of defaults that is never written. Every change is written to the file at once,
// atomically. Safe to use from any thread.
class UserDefaults {
public:
    // Reads the file at `path`; a missing file is an empty set of values.
    explicit UserDefaults(std::string path);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The process's defaults, kept at defaultPath().
    static UserDefaults& standardUserDefaults();
    // "$XDG_CONFIG_HOME/Fenmark/defaults.plist", with ~/.config when that is not set.
    static std::string defaultPath();

    // Adds `defaults` to the registration domain, replacing registered values of the same keys.
    void registerDefaults(const Value::Dictionary& defaults);
    // Values for this process only (a command line's options), read before the user's own and never
    // written; a null value removes the key from them.
    void setArgumentObject(const Value& value, const std::string& key);

    // The argument value, else the user's, else the registered one, else null.
    Value objectForKey(const std::string& key) const;
    // As the value answers them (Value's lenient readers): "" and 0 for a missing key.
    std::string stringForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;

    // A null value removes the key. std::invalid_argument, with nothing changed, for a value that a
    // property list cannot hold. A file that cannot be written is logged; the value holds for the run.
    void setObject(const Value& value, const std::string& key);
    void removeObject(const std::string& key);
    // Takes the user's values from the file again: another program (the conduit) may have written it.
    // A file that cannot be read keeps the values held.
    void synchronize();

    const std::string& path() const { return _path; }

private:
    void store(Value::Dictionary values);

    const std::string _path;
    mutable std::mutex _mutex;
    Value::Dictionary _arguments;
    Value::Dictionary _registered;
    Value::Dictionary _values;
};
