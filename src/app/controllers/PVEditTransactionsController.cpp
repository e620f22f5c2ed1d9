/*
 * Carries out the register's commands on whatever the view reports as selected at that moment. New
 * and edited transactions go to the editor through the opener, while status, category, class and
 * payee changes are applied directly through FKRegisterActions. The row menu's setters then
 * refilter the register and restore the selection. The controller keeps no selection of its own.
 */
#include "PVEditTransactionsController.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKRegisterActions.h"
#include "FKTransactionEditorOpener.h"
#include "PVEditTransactionsView.h"

void PVEditTransactionsController::add() {
    auto account = _view.selectedAccount();
    if (!account || !_opener) return;
    // The old rows are deselected before the editor opens on the new transaction.
    _view.setSelectedTransactions({});
    _opener->editTransaction(account, account->createTransaction(), true);
}

void PVEditTransactionsController::edit() {
    auto selected = _view.selectedTransactions();
    // With several rows selected only the lowest one opens, since the view lists them from the
    // lowest row up.
    if (!selected.empty()) openEditor(selected.front(), false);
}

void PVEditTransactionsController::openEditor(const std::shared_ptr<FKDTransaction>& transaction,
                                              bool isNew) {
    auto account = _view.selectedAccount();
    if (_opener && account) _opener->editTransaction(account, transaction, isNew);
}

void PVEditTransactionsController::remove() {
    // The view is passed as the source of the alerts too, as it is an FKRegisterAlerts.
    FKRegisterActions::remove(_view.selectedTransactions(), _view);
}

void PVEditTransactionsController::handleDoubleClick(const std::shared_ptr<FKDTransaction>& transaction,
                                                     bool statusColumn) {
    if (!transaction) return;
    if (statusColumn)
        toggleStatus(*transaction);
    else
        openEditor(transaction, false);
}

void PVEditTransactionsController::toggleStatus(FKDTransaction& transaction) {
    int status = FKRegisterActions::toggleStatus(transaction.status());
    // An unchanged status means there is nothing to toggle, so the save is skipped.
    if (status == transaction.status()) return;
    transaction.setStatus(status);
    transaction.save();
}

void PVEditTransactionsController::setStatus(int status) {
    // The list is taken before refilter reloads the rows. Transactions that no longer pass the
    // filter are simply not selected again.
    auto selected = _view.selectedTransactions();
    FKRegisterActions::setStatus(selected, status);
    _view.refilter();
    _view.setSelectedTransactions(selected);
}

void PVEditTransactionsController::setCategory(int64_t identifier) {
    forEachSelectedTransaction([identifier](const FKRegisterActions::List& selected) {
        FKRegisterActions::setCategory(selected, identifier);
    });
}

void PVEditTransactionsController::setTransactionClass(int64_t identifier) {
    forEachSelectedTransaction([identifier](const FKRegisterActions::List& selected) {
        FKRegisterActions::setTransactionClass(selected, identifier);
    });
}

void PVEditTransactionsController::setPayee(int64_t identifier) {
    forEachSelectedTransaction([identifier](const FKRegisterActions::List& selected) {
        FKRegisterActions::setPayee(selected, identifier);
    });
}

// The setter runs once with the whole list, not once per transaction, and also when the list is
// empty.
void PVEditTransactionsController::forEachSelectedTransaction(
    const std::function<void(const FKRegisterActions::List&)>& setter) {
    auto selected = _view.selectedTransactions();
    setter(selected);
    _view.refilter();
    _view.setSelectedTransactions(selected);
}
