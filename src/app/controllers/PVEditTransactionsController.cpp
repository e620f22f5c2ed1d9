#include "PVEditTransactionsController.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKRegisterActions.h"
#include "FKTransactionEditorOpener.h"
#include "Localized.h"
#include "PVEditTransactionsView.h"

void PVEditTransactionsController::add() {
    auto account = _view.selectedAccount();
    if (!account || !_opener) return;
    _view.setSelectedTransactions({});
    _opener->editTransaction(account, account->createTransaction(), true);
}

void PVEditTransactionsController::edit() {
    auto selected = _view.selectedTransactions();
    if (!selected.empty()) openEditor(selected.front(), false);
}

void PVEditTransactionsController::openEditor(const std::shared_ptr<FKDTransaction>& transaction,
                                              bool isNew) {
    auto account = _view.selectedAccount();
    if (_opener && account) _opener->editTransaction(account, transaction, isNew);
}

void PVEditTransactionsController::remove() {
    auto selected = _view.selectedTransactions();
    auto decision = FKRegisterActions::deleteDecision(selected);
    using Decision = FKRegisterActions::DeleteDecision;
    if (decision == Decision::Nothing) return;
    if (decision == Decision::RefuseSplitTransfer) {
        _view.alert(FKRegisterActions::splitTransferMessage());
        return;
    }
    _view.confirm(FKRegisterActions::confirmationMessage(decision), localized("Delete"),
                  [this, selected, decision] {
                      FKRegisterActions::deleteSelected(selected);
                      if (decision == Decision::ConfirmManySkippingSplitTransfers)
                          _view.alert(FKRegisterActions::splitTransferMessage());
                  });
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
    if (status == transaction.status()) return;
    transaction.setStatus(status);
    transaction.save();
}

void PVEditTransactionsController::setStatus(int status) {
    auto selected = _view.selectedTransactions();
    FKRegisterActions::setStatus(selected, status);
    _view.refilter();
    _view.setSelectedTransactions(selected);
}

void PVEditTransactionsController::setCategory(int64_t identifier) {
    auto category = FKDCategory::find(identifier);
    if (!category) return;
    forEachSelectedTransaction([&](FKDTransaction& t) { t.setCategoryAndAdjustTransfer(category); });
}

void PVEditTransactionsController::setTransactionClass(int64_t identifier) {
    auto transactionClass = FKDClass::find(identifier);
    if (!transactionClass) return;
    forEachSelectedTransaction([&](FKDTransaction& t) { t.setTransactionClass(transactionClass); });
}

void PVEditTransactionsController::setPayee(int64_t identifier) {
    auto payee = FKDPayee::find(identifier);
    if (!payee) return;
    std::string name = payee->name();
    forEachSelectedTransaction([&](FKDTransaction& t) { t.setPayeeName(name); });
}

void PVEditTransactionsController::forEachSelectedTransaction(
    const std::function<void(FKDTransaction&)>& operation) {
    auto selected = _view.selectedTransactions();
    FKRegisterActions::applyToSelected(selected, operation);
    _view.refilter();
    _view.setSelectedTransactions(selected);
}
