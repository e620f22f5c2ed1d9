/*
 * Edits the payees straight in the live sorted array, with the table's row numbers as its indexes.
 * Any rename, addition or deletion can shift rows, so the methods hold on to the payee itself and
 * look its row up again afterwards. Most of them do nothing while no view is set, and selection
 * changes end in updateButtons.
 */
#include "FKPayeesController.h"

#include "FKListView.h"
#include "Localized.h"

#include <algorithm>

std::string FKPayeesController::objectValue(size_t row) const {
    return row < _payees.count() ? _payees.objectAtIndex(row)->name() : std::string();
}

void FKPayeesController::setObjectValue(const std::string& name, size_t row) {
    if (row >= _payees.count()) return;
    // Fetched before the rename, because afterwards the same row may hold another payee.
    FKDPayee::Pointer payee = _payees.objectAtIndex(row);
    payee->setName(name);
    payee->save();
    selectPayee(payee);
}

FKDPayee::Pointer FKPayeesController::selectedPayee() const {
    if (!_view) return nullptr;
    std::vector<size_t> rows = _view->selectedRows();
    // With several rows selected the first one counts; a row beyond the array gives null.
    return rows.empty() || rows.front() >= _payees.count() ? nullptr : _payees.objectAtIndex(rows.front());
}

void FKPayeesController::selectPayee(const FKDPayee::Pointer& payee) {
    if (!_view) return;
    const auto& all = _payees.array();
    auto it = std::find(all.begin(), all.end(), payee);
    // A payee that is not in the array, null included, clears the selection.
    if (it == all.end())
        _view->selectRows({});
    else
        _view->selectRows({static_cast<size_t>(it - all.begin())});
    updateButtons();
}

void FKPayeesController::add() {
    if (!_view) return;
    // Editing and selection end before the new payee can shift the rows they refer to.
    _view->stopEditing();
    _view->selectRows({});
    FKDPayee::Pointer payee = FKDPayee::createUntitledPayee();
    payee->save();
    _view->reloadData();
    selectPayee(payee);
    edit();
}

void FKPayeesController::edit() {
    if (!_view) return;
    std::vector<size_t> rows = _view->selectedRows();
    if (!rows.empty()) _view->editCell(rows.front(), 0);
}

void FKPayeesController::remove() {
    FKDPayee::Pointer payee = selectedPayee();
    if (!payee) return;
    // The question is answered later, so the callback keeps the payee and not its row. It also
    // holds this, so the controller must outlive the question.
    _view->confirmDelete(localized("Are you sure you want to delete this payee?"), [this, payee] {
        payee->deleteRecord();
        _view->reloadData();
        _view->selectRows({});
        updateButtons();
    });
}

void FKPayeesController::windowDidResignKey() {
    if (_view) _view->stopEditing();
}

void FKPayeesController::updateButtons() {
    if (!_view) return;
    bool hasSelection = selectedPayee() != nullptr;
    _view->setEditEnabled(hasSelection);
    _view->setDeleteEnabled(hasSelection);
}
