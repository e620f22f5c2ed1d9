/*
 * Compares a bank statement with the ticked transactions of one account and ends the
 * reconciliation. setAccount fills the sheet and the list, closePanel checks both balances, and
 * aboutToEnd stores the statement on the account. Removals, status changes and the row menu's
 * setters go through updateTransactions, which reloads, sorts and recomputes the difference;
 * ticking recomputes the difference alone. done acts on that difference and reaches finish unless
 * the user cancels.
 */
#include "PVReconciliationController.h"

#include "FKAmountRefusal.h"
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKMoney.h"
#include "FKRegisterActions.h"
#include "FKTransactionDataSource.h"
#include "FKTransactionEditorOpener.h"
#include "Localized.h"
#include "PVReconciliationView.h"
#include "ZuTransaction.h"

#include <cmath>
#include <fmt/format.h>

namespace {
// Rounds to the nearest cent instead of cutting off: 0.29 * 100.0 is slightly below 29 in binary,
// and a plain cast would give 28.
int64_t cents(double amount) {
    return std::llround(amount * 100.0);
}
} // namespace

PVReconciliationController::PVReconciliationController(PVReconciliationView& view)
    : PVPanelController(&view.statementSheet()), _view(view) {}

PVReconciliationController::~PVReconciliationController() = default;

bool PVReconciliationController::setAccount(std::shared_ptr<FKDAccount> account) {
    if (!account) return false;
    _account = std::move(account);
    FKStatementDetails details = _account->statementDetails();
    _beginningBalance = details.beginningBalance;
    _endingBalance = details.endingBalance;
    _statementEndingDate = details.statementDate;
    _view.setStatementFields(_beginningBalance, _endingBalance, _statementEndingDate, _account->currency());
    updateTransactions();
    return true;
}

void PVReconciliationController::closePanel() {
    using Balance = PVReconciliationView::Balance;
    // Only an absent value is refused; a balance of 0 is an amount and passes.
    if (!_view.beginningBalanceField())
        return _view.refuseBalance(Balance::Beginning, FKAmountRefusal("Beginning Balance"));
    if (!_view.endingBalanceField())
        return _view.refuseBalance(Balance::Ending, FKAmountRefusal("Ending Balance"));
    PVPanelController::closePanel();
}

// The statement becomes the account's statement under way, so that leaving the tab keeps it.
void PVReconciliationController::aboutToEnd(bool ok) {
    // Cancel returns to the earlier tab before anything is stored, so the account keeps the
    // statement it had.
    if (!ok || !_account) return _view.setActivePanel(_oldTabIndex);
    _beginningBalance = _view.beginningBalanceField().value_or(0.0);
    _endingBalance = _view.endingBalanceField().value_or(0.0);
    _statementEndingDate = _view.statementDateField();
    _account->setCurrentEndingBalance(_endingBalance);
    _account->setCurrentBeginningBalance(_beginningBalance);
    _account->setCurrentStatementDate(_statementEndingDate);
    _account->save();
    // The new balances change the difference even when the list stays the same.
    updateTransactions();
}

// A transaction never saved (one the editor has open as new) is not on any statement.
void PVReconciliationController::updateTransactions() {
    // The selection is read as transactions, not row numbers, before the list is replaced. It is
    // set again only after the table has been told of the change, so it follows the transactions
    // to their new rows.
    List selected = _view.selectedTransactions();
    _transactions = _account ? _account->unreconciledTransactions() : List{};
    std::erase_if(_transactions, [](const auto& t) { return t->newRecord() || t->deleted(); });
    FKTransactionDataSource::sortTransactions(_transactions,
                                              _sortIdentifier == "amount" ? "realAmount" : _sortIdentifier,
                                              _sortAscending, _register);
    updateDifference();
    _view.transactionsChanged();
    _view.setSelectedTransactions(selected);
}

// With a beginning balance of 100.00, an ending balance of 150.00 and ticked amounts of 80.00 and
// -25.50, the sum is 5450 and the difference 5450 + 10000 - 15000 = 450 cents. A positive result
// means the ticked transactions come to more than the statement says.
void PVReconciliationController::updateDifference() {
    int64_t sum = 0;
    for (const auto& transaction : _transactions)
        if (!transaction->isVoid() && transaction->pendingReconcile())
            sum += cents(transaction->realAmount());
    _differenceInCents = sum + cents(_beginningBalance) - cents(_endingBalance);
    _view.showStatement(money(_beginningBalance), money(_endingBalance), moneyOfCents(_differenceInCents));
}

bool PVReconciliationController::setPendingReconcile(size_t row, bool pending) {
    if (row >= _transactions.size() || _transactions[row]->isVoid()) return false;
    // The list is not read again, so the row keeps its place under the user's pointer and only the
    // difference moves.
    _transactions[row]->setPendingReconcileAndSave(pending);
    updateDifference();
    return true;
}

void PVReconciliationController::sortTransactions(const std::string& identifier, bool ascending) {
    _sortIdentifier = identifier;
    _sortAscending = ascending;
    updateTransactions();
}

void PVReconciliationController::add() {
    FKTransactionEditorOpener* opener = _opener ? _opener() : nullptr;
    // Checked before createTransaction is called, so no transaction is created without an editor
    // to open it in.
    if (!_account || !opener) return;
    _view.setSelectedTransactions({});
    opener->editTransaction(_account, _account->createTransaction(), true);
}

void PVReconciliationController::edit() {
    List selected = _view.selectedTransactions();
    FKTransactionEditorOpener* opener = _opener ? _opener() : nullptr;
    // Of several selected transactions the one in the lowest row is edited, as the view lists them
    // from there.
    if (_account && opener && !selected.empty()) opener->editTransaction(_account, selected.front(), false);
}

void PVReconciliationController::remove() {
    FKRegisterActions::remove(_view.selectedTransactions(), _view, [this] {
        // The selection is cleared first, because updateTransactions would otherwise ask the view
        // to select the removed transactions again.
        _view.setSelectedTransactions({});
        updateTransactions();
    });
}

// One transaction and one change scope: the disk waits once, and the views hear one change.
void PVReconciliationController::updateAll(bool pending) {
    ZuTransaction::runWhole(
        [&] {
            // Void transactions are passed over, as in setPendingReconcile; they do not count in
            // the difference either.
            for (const auto& transaction : _transactions)
                if (!transaction->isVoid()) transaction->setPendingReconcileAndSave(pending);
        },
        [] { FKDTransaction::transactions(); });
    updateDifference();
    _view.transactionsChanged();
}

void PVReconciliationController::done() {
    // Computed afresh, so the decision rests on the transactions' present amounts and not on the
    // figure last shown.
    updateDifference();
    // Comparing with 0 is exact here because the difference is a whole number of cents.
    if (_differenceInCents == 0)
        return _view.inform(localized("Congratulations, your account has been reconciled."),
                            [this] { finish(std::nullopt); });
    std::string message =
        fmt::format(fmt::runtime(localized("Your account is off by {}. Do you want to create an adjustment "
                                           "to resolve the discrepancy?")),
                    moneyOfCents(_differenceInCents));
    // Yes passes the difference on as the adjustment, 450 cents as 4.5; No finishes without one,
    // and Cancel leaves the reconciliation under way. The account is checked again because the
    // answer may come later.
    _view.ask(message, [this](PVReconciliationView::Answer answer) {
        if (answer == PVReconciliationView::Answer::Cancel || !_account) return;
        finish(answer == PVReconciliationView::Answer::Yes ? std::optional(difference()) : std::nullopt);
    });
}

void PVReconciliationController::finish(std::optional<double> adjustment) {
    if (!_account) return;
    // The account finishes before the list is read again, so that the list shows what this
    // changed.
    _account->finishReconcile(adjustment);
    updateTransactions();
    _view.setActivePanel(kRegisterPanel);
}

// The list is read again: a status may take a row out of it.
void PVReconciliationController::setStatus(int status) {
    List selected = _view.selectedTransactions();
    for (const auto& transaction : selected) {
        // Reconciled only ticks the transaction and keeps its status until the reconciliation is
        // done. Another status also removes the tick, so the transaction no longer counts in the
        // difference.
        if (status == FKDTransaction::kStatusReconciled) {
            transaction->setPendingReconcile(true);
        } else {
            transaction->setStatus(status);
            transaction->setPendingReconcile(false);
        }
        transaction->save();
    }
    updateTransactions();
}

// The list is read again here and in the next two setters because a changed field can move rows
// when the table is sorted by it.
void PVReconciliationController::setCategory(int64_t identifier) {
    List selected = _view.selectedTransactions();
    FKRegisterActions::setCategory(selected, identifier);
    updateTransactions();
}

void PVReconciliationController::setTransactionClass(int64_t identifier) {
    List selected = _view.selectedTransactions();
    FKRegisterActions::setTransactionClass(selected, identifier);
    updateTransactions();
}

void PVReconciliationController::setPayee(int64_t identifier) {
    List selected = _view.selectedTransactions();
    FKRegisterActions::setPayee(selected, identifier);
    updateTransactions();
}

std::vector<std::string> PVReconciliationController::printTitleLines(const std::string& today) const {
    std::string name = _account ? _account->name() : std::string();
    return {fmt::format(fmt::runtime(localized("Account: {}   {}")), name, today),
            localized("Transactions: Unreconciled")};
}

std::string PVReconciliationController::printSummary() const {
    auto balance = _account ? _account->balanceAsMoney() : std::nullopt;
    // Without an account or a balance the line shows a zero amount.
    return fmt::format(fmt::runtime(localized("Balance: {}")), balance ? balance->description() : money(0.0));
}

std::string PVReconciliationController::money(double amount) const {
    return FKMoney::moneyWithAmount(amount, _account ? _account->currency() : nullptr).description();
}

// Turns cents back into an amount for display only, -450 into -4.5; the sums themselves stay in
// whole cents.
std::string PVReconciliationController::moneyOfCents(int64_t amount) const {
    return money(static_cast<double>(amount) / 100.0);
}
