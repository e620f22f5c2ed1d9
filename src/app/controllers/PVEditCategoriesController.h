#pragma once

#include "FKDCategory.h"

#include "NotificationCenter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FKDocumentDatabase;
class PVEditCategoriesView;

// The category tree: the top-level categories by name with their children by name, and the edits of
// the selected one. Every change is saved at once.
class PVEditCategoriesController {
public:
    explicit PVEditCategoriesController(FKDocumentDatabase& document) : _document(document) {}

    // The view is not owned.
    void setView(PVEditCategoriesView* view) { _view = view; }
    // Takes the tree, follows categories deleted and undeleted elsewhere, and sets the controls.
    void awakeFromNib();

    // The outline: the children of 0 are the top level, sorted by name like every other level.
    FKDCategory::List children(int64_t identifier);
    // 0 for a top-level category.
    int64_t parentOf(int64_t identifier);
    FKDCategory::Pointer category(int64_t identifier) const;

    void selectionDidChange() { updateControls(); }
    void add();
    void deleteSelected();
    // -1 makes the selected category top-level.
    void setParent(int64_t parent);
    // Refused, with the reason shown, when it is no valid name.
    void setName(const std::string& name);
    void setIconFromIndex(int iconIndex);
    // Takes the document's tree anew.
    void reloadData();
    void windowDidResignKey();
    // A deleted category leaves the tree and the selection; an undeleted one comes back.
    void categoryDeleted(const FKDCategory::Pointer& category);
    void categoryUndeleted();

    // nullopt for a valid category name, else the reason.
    static std::optional<std::string> nameRefusal(const std::string& name);

private:
    FKDCategory::Pointer selected() const;
    void updateControls();
    void updateParentPopup(const FKDCategory& category);
    void selectAndShow(const FKDCategory::Pointer& category);

    FKDocumentDatabase& _document;
    PVEditCategoriesView* _view = nullptr;
    FKDCategory::List _tree;
    std::vector<ObserverToken> _observers;
};
