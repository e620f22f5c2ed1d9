/*
 * Feeds a combo box from a cached copy of the display values of a live array. The array is made on
 * the first question about the items, and later changes arrive through arrayChanged, which
 * refreshes the copy before the combo box reloads. Lookups and completion search the same copy, so
 * their results agree with the rows shown.
 */
#include "PVModelDataSource.h"

#include "FKDNameComparison.h"
#include "PVComboBoxView.h"

#include <algorithm>

namespace {
bool beginsWith(const std::string& value, const std::string& text) {
    return value.size() >= text.size() && FKDSameName(value.substr(0, text.size()), text);
}

// A part of a category's path ("Groceries" of "Food:Groceries") that begins with the text.
bool aPartBeginsWith(const std::string& value, const std::string& text) {
    // Each tail keeps its later parts: "Auto:Fuel:Diesel" is tried as "Fuel:Diesel" and then
    // "Diesel", so "Fuel:D" matches as well.
    for (size_t part = value.find(':'); part != std::string::npos; part = value.find(':', part + 1))
        if (beginsWith(value.substr(part + 1), text)) return true;
    return false;
}
} // namespace

size_t PVModelDataSource::numberOfItems(PVComboBoxView& comboBox) {
    _comboBox = comboBox.lifetime();
    return numberOfItems();
}

size_t PVModelDataSource::numberOfItems() {
    lazyCreateDynamicArray();
    return _values.size();
}

PVModelDataSource::DisplayValue PVModelDataSource::objectValueAt(size_t index) {
    return index < numberOfItems() ? _values[index] : std::nullopt;
}

size_t PVModelDataSource::indexOfItemWithStringValue(const std::string& text) {
    lazyCreateDynamicArray();
    auto it = std::find_if(_values.begin(), _values.end(),
                           [&](const DisplayValue& value) { return value && FKDSameName(*value, text); });
    return static_cast<size_t>(it - _values.begin());
}

std::string PVModelDataSource::completedString(const std::string& text) {
    lazyCreateDynamicArray();
    // The whole list is searched for a beginning before any later path part counts, so "Gro"
    // prefers "Grooming" even when "Food:Groceries" stands earlier.
    for (auto matches : {beginsWith, aPartBeginsWith}) {
        auto it = std::find_if(_values.begin(), _values.end(),
                               [&](const DisplayValue& value) { return value && matches(*value, text); });
        if (it != _values.end()) return **it;
    }
    return text;
}

void PVModelDataSource::arrayChanged() {
    _values = currentValues();
    if (auto comboBox = _comboBox.lock()) comboBox->reloadData();
}

void PVModelDataSource::lazyCreateDynamicArray() {
    if (_created) return;
    // Set before the array is made, so a question about the items that arrives during creation
    // does not start a second one.
    _created = true;
    createDynamicArray();
    _values = currentValues();
}
