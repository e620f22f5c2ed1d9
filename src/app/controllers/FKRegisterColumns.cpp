/*
 * Translates between column tags and identifiers, keeps the shown columns in order, and reads and
 * writes the enabled set and the widths in the user defaults. Enabled columns are stored as tag
 * numbers, widths under identifiers, and both are filtered when read. The left-to-right order
 * lives only in the object, because the enabled set is sorted before it is stored.
 */
#include "FKRegisterColumns.h"

#include "UserDefaults.h"

#include <algorithm>
#include <array>

namespace {
// Indexed by tag, so the order must match the Tag enum. Moving an entry would also give the stored
// widths to other tags.
const std::array<const char*, FKRegisterColumns::kCount> kIdentifiers = {
    "realAmount", "balance", "category",  "transactionClass", "date",
    "icon",       "memo",    "payeeName", "statusImage",      "type",
};

bool validTag(int tag) {
    return tag >= 0 && tag < FKRegisterColumns::kCount;
}
} // namespace

std::string FKRegisterColumns::identifierForTag(int tag) {
    return validTag(tag) ? kIdentifiers[static_cast<size_t>(tag)] : "";
}

int FKRegisterColumns::tagForIdentifier(const std::string& identifier) {
    auto it = std::find(kIdentifiers.begin(), kIdentifiers.end(), identifier);
    return it == kIdentifiers.end() ? -1 : static_cast<int>(it - kIdentifiers.begin());
}

std::optional<std::vector<int>> FKRegisterColumns::storedColumns(const UserDefaults& defaults) {
    Value value = defaults.objectForKey(kEnabledColumnsKey);
    const Value::Array* stored = value.array();
    // No stored array is not the same as an empty one: showColumns takes the first as all columns
    // and the second as none.
    if (!stored) return std::nullopt;
    std::vector<int> tags;
    for (const Value& number : *stored) {
        auto tag = static_cast<int>(number.intValue());
        // The first of several equal tags counts: 3, 12, 3, 0 is read as 3, 0.
        if (validTag(tag) && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    }
    return tags;
}

void FKRegisterColumns::saveColumnsPreference(UserDefaults& defaults, std::vector<int> tags) {
    std::sort(tags.begin(), tags.end());
    Value::Array stored;
    for (int tag : tags)
        stored.emplace_back(static_cast<int64_t>(tag));
    defaults.setObject(Value(stored), kEnabledColumnsKey);
}

std::map<int, int> FKRegisterColumns::storedWidths(const UserDefaults& defaults) {
    Value value = defaults.objectForKey(kColumnWidthsKey);
    std::map<int, int> widths;
    if (const Value::Dictionary* stored = value.dictionary())
        for (const auto& [identifier, width] : *stored) {
            int tag = tagForIdentifier(identifier);
            if (tag >= 0 && width.intValue() > 0) widths[tag] = static_cast<int>(width.intValue());
        }
    return widths;
}

void FKRegisterColumns::saveWidths(UserDefaults& defaults, const std::map<int, int>& widths) {
    Value::Dictionary stored;
    for (auto [tag, width] : widths)
        if (validTag(tag)) stored[identifierForTag(tag)] = Value(width);
    defaults.setObject(Value(stored), kColumnWidthsKey);
}

bool FKRegisterColumns::isShown(int tag) const {
    return std::find(_shown.begin(), _shown.end(), tag) != _shown.end();
}

void FKRegisterColumns::toggleColumnByTag(int tag) {
    if (!validTag(tag)) return;
    auto it = std::find(_shown.begin(), _shown.end(), tag);
    if (it != _shown.end())
        _shown.erase(it);
    else
        _shown.push_back(tag);
}

void FKRegisterColumns::showColumns(const std::optional<std::vector<int>>& tags) {
    for (int tag = 0; tag < kCount; ++tag) {
        bool wanted = !tags || std::find(tags->begin(), tags->end(), tag) != tags->end();
        // Toggling only on a difference keeps the places of columns that stay. With 4, 7, 1 shown
        // and 0, 1, 4 wanted, 0 is appended and 7 removed, which leaves 4, 1, 0.
        if (wanted != isShown(tag)) toggleColumnByTag(tag);
    }
}

std::vector<int> FKRegisterColumns::currentlyEnabledColumns() const {
    std::vector<int> tags = _shown;
    std::sort(tags.begin(), tags.end());
    return tags;
}
