/*
 * Shows the balance of the chosen type in the sheet and on OK passes the entered figure, with that
 * type, to the account; text that is no amount ends the close before anything changes.
 */
#include "PVAdjustBalanceController.h"

#include "FKAmountRefusal.h"
#include "FKDAccount.h"
#include "FKMoney.h"
#include "PVAdjustBalanceView.h"

PVAdjustBalanceController::PVAdjustBalanceController(PVAdjustBalanceView& view)
    : PVPanelController(&view.panelView()), _view(view) {}

void PVAdjustBalanceController::setAccount(std::shared_ptr<FKDAccount> account) {
    _account = std::move(account);
    updateControls();
}

void PVAdjustBalanceController::updateControls() {
    if (!_account) return;
    // Type 1 reads the cleared balance, any other value the plain one. A missing money object
    // shows as 0.0.
    auto money = _view.balanceType() == 1 ? _account->clearedBalanceAsMoney() : _account->balanceAsMoney();
    _view.setBalance(money ? money->doubleValue() : 0.0);
}

void PVAdjustBalanceController::closePanel() {
    std::optional<double> balance = _view.balance();
    if (!balance) {
        _view.refuseBalance(FKAmountRefusal("Balance"));
        return;
    }
    if (_account) _account->setEndingBalance(_view.balanceType(), *balance);
    PVPanelController::closePanel();
}

void PVAdjustBalanceController::aboutToEnd(bool /*ok*/) {
    _account.reset();
}
