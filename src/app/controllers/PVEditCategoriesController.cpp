/*
 * Keeps the categories window in step with the document while the selected category is edited. The
 * view holds the selection as an identifier, which is looked up afresh for each action, so a
 * deleted category counts as no selection. Structural edits go through the document, then
 * reloadData takes its tree into _tree, and where a category is to stay selected selectAndShow
 * selects it and resets the controls. Deletions and undeletions made elsewhere arrive through the
 * observers set in awakeFromNib.
 */
#include "PVEditCategoriesController.h"

#include "FKDNameComparison.h"
#include "FKDocumentDatabase.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "PVEditCategoriesView.h"
#include "PVIconsController.h"
#include "ZuSqlite.h"

#include <algorithm>

void PVEditCategoriesController::awakeFromNib() {
    NotificationCenter& center = FKDCategory::notificationCenter();
    // Drops the tokens of an earlier call, so that only one set of observers is held.
    _observers.clear();
    _observers.push_back(center.addObserver(ZuDeletedNotification, nullptr, [this](const Notification& n) {
        categoryDeleted(FKDCategory::recordFromNotification(n));
    }));
    _observers.push_back(center.addObserver(ZuUndeletedNotification, nullptr,
                                            [this](const Notification&) { categoryUndeleted(); }));
    reloadData();
    updateControls();
}

FKDCategory::List PVEditCategoriesController::children(int64_t identifier) {
    if (identifier == 0) return _tree;
    FKDCategory::Pointer parent = category(identifier);
    if (!parent) return {};
    FKDCategory::List sorted = parent->children();
    // Sorts a local copy; children with equal names keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a->compareByName(*b) < 0; });
    return sorted;
}

int64_t PVEditCategoriesController::parentOf(int64_t identifier) {
    FKDCategory::Pointer found = category(identifier);
    FKDCategory::Pointer parent = found ? found->parent() : nullptr;
    // A category that is its own parent counts as top-level, so the view is not told to expand it
    // under itself.
    return parent && parent != found ? parent->identifier() : 0;
}

FKDCategory::Pointer PVEditCategoriesController::category(int64_t identifier) const {
    if (identifier == 0) return nullptr;
    FKDCategory::Pointer found = FKDCategory::find(identifier);
    // A record can still be found after its deletion; the check turns it into null for all
    // callers.
    return found && !found->deleted() ? found : nullptr;
}

FKDCategory::Pointer PVEditCategoriesController::selected() const {
    return _view ? category(_view->selectedCategory()) : nullptr;
}

void PVEditCategoriesController::updateControls() {
    if (!_view) return;
    FKDCategory::Pointer current = selected();
    if (!current) {
        _view->setDeleteEnabled(false);
        _view->setAddEnabled(true);
        _view->setName("", false);
        _view->setParentItems({}, -1, false);
        _view->setIcon(-1);
        PVIconsController::noticeIconIndexChanged(0);
        return;
    }
    // The tree has two levels: with a subcategory selected nothing can be added, with a top-level
    // one the new category goes under it, and with none it becomes top-level.
    _view->setAddEnabled(current->parent() == nullptr);
    _view->setDeleteEnabled(true);
    _view->setIcon(current->iconIndex());
    PVIconsController::noticeIconIndexChanged(current->iconIndex());
    _view->setName(current->name(), true);
    updateParentPopup(*current);
}

void PVEditCategoriesController::updateParentPopup(const FKDCategory& category) {
    std::vector<std::pair<std::string, int64_t>> items;
    // Only top-level categories are offered as parents, and the category itself is left out.
    for (const auto& top : _tree)
        if (top.get() != &category) items.emplace_back(top->name(), top->identifier());
    FKDCategory::Pointer parent = category.parent();
    _view->setParentItems(items, parent ? parent->identifier() : -1, true);
}

void PVEditCategoriesController::selectAndShow(const FKDCategory::Pointer& category) {
    if (!_view) return;
    _view->selectCategory(category->identifier(), parentOf(category->identifier()));
    updateControls();
}

void PVEditCategoriesController::add() {
    FKDCategory::Pointer parent = selected();
    if (parent && parent->parent()) return; // children go under a top-level category only
    FKDCategory::Pointer made = _document.createCategory(FKDCategory::defaultName(), parent);
    // The outline must know the new category before it can be selected.
    reloadData();
    selectAndShow(made);
}

void PVEditCategoriesController::deleteSelected() {
    FKDCategory::Pointer current = selected();
    if (!current || !_view) return;
    if (current->hasChildren()) {
        _view->showAlert(localized("You can't delete a category that has subcategories. Delete the "
                                   "subcategories first and then try again."));
        return;
    }
    std::string question = localized("Are you sure you want to delete the \"%@\" category?");
    question.replace(question.find("%@"), 2, current->name());
    // Captures the category asked about, so a selection changed in the meantime does not change
    // what is deleted. It is deselected before it goes.
    _view->confirmDelete(question, [this, current] {
        _view->selectCategory(0, 0);
        _document.deleteCategory(current);
        reloadData();
    });
}

void PVEditCategoriesController::setParent(int64_t parent) {
    FKDCategory::Pointer current = selected();
    if (!current) return;
    try {
        // A negative identifier gives a null parent, and so does 0 or one whose category is gone,
        // since category() returns null for them.
        _document.setParent(parent < 0 ? nullptr : category(parent), current);
    } catch (const InternalInconsistencyException&) {
        return; // the pop-up never offers the category itself
    }
    reloadData();
    selectAndShow(current);
}

std::optional<std::string> PVEditCategoriesController::nameRefusal(const std::string& name) {
    // Must come first, as front() is undefined on an empty string.
    if (name.empty()) return localized("A category name must not be empty.");
    if (name.front() == '[') return localized("A category name must not begin with \"[\".");
    if (auto error = FKDCategory::validateName(name)) return error->description;
    return std::nullopt;
}

void PVEditCategoriesController::setName(const std::string& name) {
    FKDCategory::Pointer current = selected();
    if (!current) return;
    if (auto refusal = nameRefusal(name)) {
        if (_view) _view->refuseName(*refusal);
        return;
    }
    current->setName(name);
    current->save();
    // Brings the document's lists up to date with the new name before reloadData takes the tree
    // from them.
    _document.updateCategories();
    reloadData();
    selectAndShow(current);
}

void PVEditCategoriesController::setIconFromIndex(int iconIndex) {
    FKDCategory::Pointer current = selected();
    // Choosing the icon it already has saves nothing.
    if (!current || current->iconIndex() == iconIndex) return;
    current->setIconIndex(iconIndex);
    current->save();
    // An icon changes neither names nor parents, so the view redraws from the _tree it has and the
    // document is not asked for a new one.
    if (_view) _view->reloadData();
    selectAndShow(current);
}

void PVEditCategoriesController::reloadData() {
    _tree = _document.categoriesTree();
    if (_view) _view->reloadData();
}

void PVEditCategoriesController::windowDidResignKey() {
    _document.updateCategories();
}

// Another category selected stays selected, its parent pop-up rebuilt.
void PVEditCategoriesController::categoryDeleted(const FKDCategory::Pointer& category) {
    // A top-level category is an entry of the tree list itself and has to leave the document's
    // list before reloadData copies it.
    if (category && !category->parent()) _document.removeTopLevelCategory(category);
    // Taken before the reload so that it can be selected again afterwards; null when nothing was
    // selected or the selected category is the deleted one.
    FKDCategory::Pointer kept = selected();
    reloadData();
    if (kept) {
        selectAndShow(kept);
    } else {
        if (_view) _view->selectCategory(0, 0);
        updateControls();
    }
}

// The document has no list operation for it: its lists are rebuilt.
void PVEditCategoriesController::categoryUndeleted() {
    // Must precede reloadData, which would otherwise take the tree still lacking the category.
    _document.updateCategories();
    reloadData();
}
