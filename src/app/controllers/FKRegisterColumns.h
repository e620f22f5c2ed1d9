#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class UserDefaults;

// The register's ten columns, by tag (the header menu's item index) and identifier, and which of them
// show in which order. A column switched on comes last; the stored set is the shown tags ascending.
class FKRegisterColumns {
public:
    static constexpr const char* kEnabledColumnsKey = "com.quorvane.fenmark.enabled_columns";
    // The widths the user dragged, by column identifier.
    static constexpr const char* kColumnWidthsKey = "com.quorvane.fenmark.column_widths";
    static constexpr int kCount = 10;
    enum Tag : int {
        kRealAmount = 0,
        kBalance = 1,
        kCategory = 2,
        kTransactionClass = 3,
        kDate = 4,
        kIcon = 5,
        kMemo = 6,
        kPayeeName = 7,
        kStatusImage = 8,
        kType = 9,
    };

    // Empty for a tag out of range.
    static std::string identifierForTag(int tag);
    // -1 for an identifier that is no register column.
    static int tagForIdentifier(const std::string& identifier);
    // The stored tags; nothing when none are stored (every column shows). Tags out of range are dropped.
    static std::optional<std::vector<int>> storedColumns(const UserDefaults& defaults);
    static void saveColumnsPreference(UserDefaults& defaults, std::vector<int> tags);
    // The dragged widths by tag; unknown identifiers and widths below 1 are dropped.
    static std::map<int, int> storedWidths(const UserDefaults& defaults);
    static void saveWidths(UserDefaults& defaults, const std::map<int, int>& widths);

    // The columns of the form, left to right; all of them show at first.
    explicit FKRegisterColumns(std::vector<int> shown = {}) : _shown(std::move(shown)) {}

    // The shown tags, left to right.
    const std::vector<int>& shown() const { return _shown; }
    bool isShown(int tag) const;
    // Hides a shown column; shows a hidden one as the last column. Nothing for a tag out of range.
    void toggleColumnByTag(int tag);
    // Every tag that `tags` holds shows and no other; nothing means all ten. Columns that stay keep
    // their places; a new one is appended.
    void showColumns(const std::optional<std::vector<int>>& tags);
    // The shown tags ascending, as they are stored.
    std::vector<int> currentlyEnabledColumns() const;

private:
    std::vector<int> _shown;
};
