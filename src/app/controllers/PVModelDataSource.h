#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PVComboBoxView;

// The items of a combo box: one display value per record of a live array, in the array's order.
// A record without a display value holds a place but matches no text.
class PVModelDataSource {
public:
    using DisplayValue = std::optional<std::string>;

    virtual ~PVModelDataSource() = default;

    // Remembers `comboBox` (not owned) as the one told about changes while it exists.
    size_t numberOfItems(PVComboBoxView& comboBox);
    size_t numberOfItems();
    // Nothing past the end.
    DisplayValue objectValueAt(size_t index);
    // The first index whose value equals `text` ignoring case; numberOfItems() when none does.
    size_t indexOfItemWithStringValue(const std::string& text);
    // The first value, in list order, that begins with `text` ignoring case, in its own spelling; else
    // the first with a later part of its path that does ("Gro" gives "Food:Groceries"); `text` itself
    // when none does.
    std::string completedString(const std::string& text);

protected:
    // Makes the live array, which calls arrayChanged after each change.
    virtual void createDynamicArray() = 0;
    virtual std::vector<DisplayValue> currentValues() const = 0;
    void arrayChanged();

private:
    void lazyCreateDynamicArray();

    std::vector<DisplayValue> _values;
    std::weak_ptr<PVComboBoxView> _comboBox;
    bool _created = false;
};
