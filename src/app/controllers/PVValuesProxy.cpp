/*
 * One map serves both modes: old values for revert in immediate mode, new values for save in
 * deferred mode. Both end in applyValues, which leaves the map filled until reset().
 */
#include "PVValuesProxy.h"

#include "InternalInconsistencyException.h"

Value PVValuesProxy::valueForKey(const std::string& key) const {
    return _target ? _target->valueForKey(key) : Value();
}

void PVValuesProxy::setValueForKey(const Value& value, const std::string& key) {
    assertThat(_target != nullptr, "values proxy without a target");
    if (_deferSet)
        deferredSetValue(value, key);
    else
        saveOldSetValue(value, key);
}

void PVValuesProxy::revert() {
    assertThat(!_deferSet, "can't revert when in deferSet mode");
    applyValues();
}

void PVValuesProxy::save() {
    assertThat(_deferSet, "can't save when not in deferSet mode");
    applyValues();
}

void PVValuesProxy::announce(const std::string& key) {
    if (_keyChanged) _keyChanged(key);
}

void PVValuesProxy::saveOldSetValue(const Value& value, const std::string& key) {
    // Must run before the write, while the target still has the old value. try_emplace keeps the
    // first entry: a key set from 1 to 2 and then to 3 still has 1 saved, so revert restores 1.
    _savedValues.try_emplace(key, _target->valueForKey(key));
    doSetValue(value, key);
}

void PVValuesProxy::deferredSetValue(const Value& value, const std::string& key) {
    _savedValues[key] = value;
    announce(key);
}

void PVValuesProxy::doSetValue(const Value& value, const std::string& key) {
    assertThat(_target != nullptr, "values proxy without a target");
    _target->setValueForKey(value, key);
    announce(key);
}

void PVValuesProxy::applyValues() {
    for (const auto& [key, value] : _savedValues)
        doSetValue(value, key);
}
