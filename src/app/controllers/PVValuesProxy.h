#pragma once

#include "PVKeyValueTarget.h"
#include "Value.h"

#include <functional>
#include <memory>
#include <string>

// Stands between a panel's controls and the object they edit. Immediate mode writes through at once
// and remembers each key's first old value for revert; deferred mode collects the values until save.
class PVValuesProxy {
public:
    using KeyChanged = std::function<void(const std::string& key)>;

    explicit PVValuesProxy(bool deferSet = false) : _deferSet(deferSet) {}
    virtual ~PVValuesProxy() = default;

    void setTarget(std::shared_ptr<PVKeyValueTarget> target) { _target = std::move(target); }
    // Told after each change of a key's value as the proxy shows it.
    void setKeyChanged(KeyChanged keyChanged) { _keyChanged = std::move(keyChanged); }

    // The target's value, in both modes; null without a target.
    Value valueForKey(const std::string& key) const;
    // InternalInconsistencyException without a target.
    void setValueForKey(const Value& value, const std::string& key);

    // Immediate mode only: puts the remembered first values back.
    void revert();
    // Deferred mode only: writes the collected values to the target.
    void save();
    // Forgets the remembered or collected values.
    void reset() { _savedValues.clear(); }

protected:
    virtual void announce(const std::string& key);

private:
    void saveOldSetValue(const Value& value, const std::string& key);
    void deferredSetValue(const Value& value, const std::string& key);
    void doSetValue(const Value& value, const std::string& key);
    void applyValues();

    Value::Dictionary _savedValues;
    bool _deferSet;
    std::shared_ptr<PVKeyValueTarget> _target;
    KeyChanged _keyChanged;
};
