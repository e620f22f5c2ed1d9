/*
 * Wraps the user defaults as the key-value target that the base proxy reads and writes.
 */
#include "PVUserDefaultsProxy.h"

#include "UserDefaults.h"

namespace {
class UserDefaultsTarget : public PVKeyValueTarget {
public:
    // Held by reference, so the defaults must outlive the target.
    explicit UserDefaultsTarget(UserDefaults& defaults) : _defaults(defaults) {}
    Value valueForKey(const std::string& key) const override { return _defaults.objectForKey(key); }
    void setValueForKey(const Value& value, const std::string& key) override {
        _defaults.setObject(value, key);
    }

private:
    UserDefaults& _defaults;
};
} // namespace

PVUserDefaultsProxy::PVUserDefaultsProxy(UserDefaults& defaults) {
    setTarget(std::make_shared<UserDefaultsTarget>(defaults));
}

void PVUserDefaultsProxy::announce(const std::string& key) {
    PVValuesProxy::announce(key);
    // The qualified call goes straight to the base, so the second notice does not pass through
    // this override again.
    if (key == "font") PVValuesProxy::announce("fontName");
}
