#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The categories window: the outline, the name field, the parent pop-up, the icon and the buttons.
// Categories are named by their record identifiers; 0 is none.
class PVEditCategoriesView {
public:
    virtual ~PVEditCategoriesView() = default;

    virtual void reloadData() = 0;
    virtual int64_t selectedCategory() const = 0;
    // Expands the parent (when there is one), selects the category alone and scrolls it into view;
    // 0 deselects all.
    virtual void selectCategory(int64_t identifier, int64_t parent) = 0;
    virtual void setAddEnabled(bool enabled) = 0;
    virtual void setDeleteEnabled(bool enabled) = 0;
    virtual void setName(const std::string& name, bool enabled) = 0;
    // Title and identifier of each top-level choice after the fixed items; `selected` -1 is no parent.
    virtual void setParentItems(const std::vector<std::pair<std::string, int64_t>>& items, int64_t selected,
                                bool enabled) = 0;
    // -1 shows no icon.
    virtual void setIcon(int iconIndex) = 0;
    virtual void showAlert(const std::string& message) = 0;
    // The alert of a refused name; the name field then keeps the refused text, selected.
    virtual void refuseName(const std::string& message) = 0;
    // Asks `message` with the default button "Cancel" and the button "Delete".
    virtual void confirmDelete(const std::string& message, std::function<void()> onDelete) = 0;
};
