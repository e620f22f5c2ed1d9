/*
 * Owns the controllers for editing transactions and for transfers, and makes their sheets when
 * first needed. The controllers exist from construction on, the editor's being built on the splits
 * and calculator ones. Each action first makes sure that its sheets exist, then works through the
 * controller those sheets were given.
 */
#include "FKTransactionEditors.h"

#include "FKCurrencyCalculatorController.h"
#include "FKCurrencyCalculatorSheet.h"
#include "FKSplitsController.h"
#include "FKSplitsSheet.h"
#include "FKTransferController.h"
#include "FKTransferSheet.h"
#include "PVEditOneTransactionController.h"
#include "PVEditOneTransactionSheet.h"

FKTransactionEditors::FKTransactionEditors(const FKDocumentDatabase& database,
                                           FKPreferencesCenter& preferences, Host host)
    : _database(database), _preferences(preferences), _host(std::move(host)),
      _splits(std::make_unique<FKSplitsController>()),
      _calculator(std::make_unique<FKCurrencyCalculatorController>()),
      _editor(std::make_unique<PVEditOneTransactionController>(*_splits, *_calculator)),
      _transfer(std::make_unique<FKTransferController>()) {}

// An open sheet ends as cancelled, which writes nothing, before its controller goes.
FKTransactionEditors::~FKTransactionEditors() {
    // The controllers are members and so outlive this body. A sheet that is already gone reads as
    // null, which delete ignores.
    for (QDialog* sheet :
         std::initializer_list<QDialog*>{_transferSheet, _calculatorSheet, _splitsSheet, _editorSheet})
        delete sheet;
}

void FKTransactionEditors::makeEditorSheets() {
    // The editor sheet is made last and stands for all three, which are made together.
    if (_editorSheet) return;
    QWidget* window = _host.mainWindow();
    _splitsSheet = new FKSplitsSheet(window, *_splits, _preferences, _host.guard);
    _calculatorSheet = new FKCurrencyCalculatorSheet(window, *_calculator, _preferences, _host.guard);
    _editorSheet =
        new PVEditOneTransactionSheet(window, *_editor, _database, _preferences, _host.reload, _host.guard);
}

void FKTransactionEditors::editTransaction(const std::shared_ptr<FKDAccount>& account,
                                           const std::shared_ptr<FKDTransaction>& transaction, bool isNew) {
    makeEditorSheets();
    _editor->setAccount(account);
    _editor->setTransaction(transaction, isNew);
    _editor->showPanel();
}

// Sets up the editor as editTransaction() does for an existing transaction, but hands it the
// previous panel instead of calling showPanel().
void FKTransactionEditors::editTransactionFrom(PVPanelController& previous,
                                               const std::shared_ptr<FKDAccount>& account,
                                               const std::shared_ptr<FKDTransaction>& transaction) {
    makeEditorSheets();
    _editor->setAccount(account);
    _editor->setTransaction(transaction, false);
    _editor->switchFrom(previous);
}

void FKTransactionEditors::transfer() {
    if (!_transferSheet)
        _transferSheet = new FKTransferSheet(
            _host.mainWindow(), *_transfer, _preferences,
            [this] {
                // Only the transactions flag is set; the other reloads keep their defaults.
                Reloads reloads;
                reloads.transactions = true;
                _host.reload(reloads);
            },
            _host.guard);
    // The account is asked for on each call, so a sheet made earlier still starts from the current
    // selection.
    _transfer->show(_host.selectedAccount());
}

void FKTransactionEditors::calculateCurrency() {
    // Even when only the calculator is wanted, this makes the splits and editor sheets too.
    makeEditorSheets();
    _calculator->show();
}

PVEditOneTransactionSheet* FKTransactionEditors::editorSheet() const {
    return _editorSheet;
}

FKSplitsSheet* FKTransactionEditors::splitsSheet() const {
    return _splitsSheet;
}

FKCurrencyCalculatorSheet* FKTransactionEditors::calculatorSheet() const {
    return _calculatorSheet;
}

FKTransferSheet* FKTransactionEditors::transferSheet() const {
    return _transferSheet;
}
