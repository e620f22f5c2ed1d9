/*
 * Asks for an account through a sheet and reports the result to a callback. createOrSelectAccount
 * clears the last result and shows the sheet, closePanel turns the chosen way into an account, and
 * aboutToEnd passes it on. _useExisting decides between the ways and outlasts a question.
 */
#include "FKSelectAccountController.h"

#include "FKDAccount.h"
#include "Localized.h"

FKSelectAccountController::FKSelectAccountController(FKSelectAccountView& view)
    : PVPanelController(&view.panelView()), _view(view) {}

void FKSelectAccountController::createOrSelectAccount(const std::string& proposedName, Answered answered) {
    std::string name = FKDAccount::sanitizeAccountName(proposedName);
    _view.setNewAccountName(name);
    _account = nullptr;
    _created = false;
    _answered = std::move(answered);
    if (!name.empty()) _useExisting = false;
    if (_useExisting)
        useExistingAccount();
    else
        createNewAccount();
    showPanel();
}

std::optional<std::string> FKSelectAccountController::refusalOfNewName(const std::string& name) {
    if (!FKDAccount::isValidAccountName(name)) return localized(kInvalidNameMessage);
    if (auto taken = FKDAccount::validateNewName(name)) return taken->description;
    return std::nullopt;
}

void FKSelectAccountController::closePanel() {
    if (_useExisting) {
        _account = _view.selectedAccount();
    } else {
        std::string name = _view.newAccountName();
        // The early return skips the base class's closePanel, which is what keeps the sheet up.
        if (auto refusal = refusalOfNewName(name)) {
            _view.refuseNewAccountName(*refusal);
            return;
        }
        _account = FKDAccount::createNewAccount(name);
        _created = true;
    }
    PVPanelController::closePanel();
}

void FKSelectAccountController::aboutToEnd(bool ok) {
    if (!ok) {
        _account = nullptr;
        _created = false;
    }
    // Emptied before the call, so an answer is given once and the callback may start the next
    // question.
    if (Answered answered = std::exchange(_answered, nullptr)) answered(_account, _created);
}

void FKSelectAccountController::useExistingAccount() {
    _view.selectMainWindowAccounts();
    updateForUseExisting();
}

void FKSelectAccountController::createNewAccount() {
    // Empty selection must be allowed first, or clearing would leave a row selected.
    _view.setAllowsEmptySelection(true);
    _view.clearSelection();
    _useExisting = false;
    updateControls();
}

void FKSelectAccountController::selectionDidChange() {
    // Clearing the list may also report a change; without a selected account it must not switch
    // the way back.
    if (!_useExisting && _view.selectedAccount()) updateForUseExisting();
}

void FKSelectAccountController::updateForUseExisting() {
    _view.setAllowsEmptySelection(false);
    _useExisting = true;
    updateControls();
}

void FKSelectAccountController::updateControls() {
    _view.showUseExistingAccount(_useExisting);
}
