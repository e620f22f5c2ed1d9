/*
 * Keeps the records from createList() in a cache and serves them to the table by row. Edits,
 * additions and deletions change the records first, then rebuild the cache and reload the table;
 * edits and additions look their record up again afterwards, since a rebuild can move it to
 * another row.
 */
#include "FKListController.h"

#include "FKListView.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"

#include <algorithm>

void FKListController::updateList(bool reload) {
    _items = createList();
    // Set before the reload and the hook, so that a row count asked for by either does not rebuild
    // the list again.
    _listed = true;
    if (reload && _view) _view->reloadData();
    didUpdateList();
}

size_t FKListController::numberOfRows() {
    ensureList();
    return _items.size();
}

void FKListController::ensureList() {
    if (!_listed) updateList(false);
}

Value FKListController::objectValue(const std::string& identifier, size_t row) {
    if (identifier.empty() || row >= numberOfRows()) return {};
    return _items[row]->valueForKey(identifier);
}

bool FKListController::setObjectValue(const Value& value, const std::string& identifier, size_t row) {
    // An ignored edit answers true, since false stands for a refused value.
    if (identifier.empty() || row >= numberOfRows()) return true;
    // This pointer keeps the record alive, and lets it be found again, once updateList replaces
    // _items.
    Pointer record = _items[row];
    int column = record->description().columnForProperty(identifier);
    assertThat(column >= 0, "list column without a property: " + identifier);
    // Checked before setValueAt, so a refused value is neither set nor saved.
    if (!validateValue(*record, identifier, value)) return false;
    record->setValueAt(column, value);
    didSetValue(*record, identifier);
    record->save();
    updateList(true);
    selectObject(record);
    return true;
}

FKDRecord::Records FKListController::selectedObjects() {
    FKDRecord::Records selected;
    if (!_view) return selected;
    // Selected rows past the end are left out: with 3 records, row 3 is skipped.
    for (size_t row : _view->selectedRows())
        if (row < numberOfRows()) selected.push_back(_items[row]);
    return selected;
}

void FKListController::selectObject(const Pointer& record) {
    if (!_view) return;
    ensureList();
    // Compares pointers, not contents, so the record is found only if createList() returned the
    // same object.
    auto it = std::find(_items.begin(), _items.end(), record);
    if (it == _items.end())
        _view->selectRows({});
    else
        _view->selectRows({static_cast<size_t>(it - _items.begin())});
    updateButtons();
}

void FKListController::edit() {
    stopEditing();
    if (!_view) return;
    // Only the first selected row is edited: with rows 2 and 5 selected, 2 stays selected and its
    // first column opens.
    std::vector<size_t> rows = _view->selectedRows();
    if (rows.empty()) return;
    _view->selectRows({});
    _view->selectRows({rows.front()});
    _view->editCell(rows.front(), 0);
}

void FKListController::add() {
    stopEditing();
    Pointer record = createNewObject();
    if (!record) return;
    // Saved before the rebuild, so that a createList() which reads saved records can include it.
    record->save();
    updateList(true);
    selectObject(record);
    edit();
}

void FKListController::deleteSelected() {
    stopEditing();
    FKDRecord::Records selected = selectedObjects();
    if (selected.empty() || !_view) return;
    // Captures the records rather than their rows, so a list rebuilt before the answer does not
    // change what is deleted.
    _view->confirmDelete(deleteMessage(selected.size()), [this, selected] { deleteRecords(selected); });
}

void FKListController::deleteRecords(const FKDRecord::Records& records) {
    // Deselected while the rows still match the list, before the deletions and the rebuild.
    if (_view) _view->selectRows({});
    for (const Pointer& record : records)
        doDelete(*record);
    updateList(true);
    updateButtons();
}

std::string FKListController::deleteMessage(size_t count) {
    return count == 1 ? localized("Are you sure you want to delete this item?")
                      : localized("Are you sure you want to delete theses items?");
}

void FKListController::updateButtons() {
    if (!_view) return;
    bool hasSelection = !_view->selectedRows().empty();
    _view->setEditEnabled(hasSelection);
    _view->setDeleteEnabled(hasSelection);
}

void FKListController::stopEditing() {
    if (_view) _view->stopEditing();
}
