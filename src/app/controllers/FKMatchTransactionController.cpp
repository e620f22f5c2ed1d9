/*
 * Runs the matching of one download: setTransaction fills the sheet and the candidate list,
 * selection changes switch the Match button, and both ways out end in setMatchAndClose. The view's
 * row numbers index _potentialMatches, so list and table must be refreshed together.
 * setTransaction needs a transaction that has an account, because updateControls dereferences
 * both.
 */
#include "FKMatchTransactionController.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKMoneyFormatter.h"

FKMatchTransactionController::FKMatchTransactionController(FKMatchTransactionView& view)
    : PVPanelController(&view.panelView()), _view(view) {}

void FKMatchTransactionController::setTransaction(const TransactionPointer& download) {
    _transaction = download;
    updateControls();
}

void FKMatchTransactionController::updateControls() {
    auto account = _transaction->account();
    _view.showTarget(FKDownloadMatcher::textForMatching(
        *_transaction, FKMoneyFormatter::formatterForCurrency(account->currency())));
    _potentialMatches = FKDownloadMatcher::potentialMatchTransactions(*account);
    _view.showCandidates(_potentialMatches);
    // The new candidates come up with no row selected, so this turns Match off until one is
    // picked.
    selectionChanged();
}

void FKMatchTransactionController::selectionChanged() {
    _view.setMatchEnabled(selectedTransaction() != nullptr);
}

FKMatchTransactionController::TransactionPointer FKMatchTransactionController::selectedTransaction() const {
    int row = _view.selectedRow();
    return row >= 0 && static_cast<size_t>(row) < _potentialMatches.size() ? _potentialMatches[row] : nullptr;
}

void FKMatchTransactionController::match() {
    if (auto candidate = selectedTransaction()) setMatchAndClose(candidate);
}

void FKMatchTransactionController::noMatch() {
    setMatchAndClose(nullptr);
}

void FKMatchTransactionController::setMatchAndClose(const TransactionPointer& match) {
    FKDownloadMatcher::setMatch(_transaction, match);
    closePanel();
}
