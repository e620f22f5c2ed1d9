/*
 * Puts a confirmation between the sheet's OK and the purge. closePanel reads account, mode and
 * day, counts what would go, and then cancels, alerts or asks; only the confirmed callback purges
 * and ends the sheet through the base class.
 */
#include "PVPurgeTransactionsController.h"

#include "Date.h"
#include "FKDAccount.h"
#include "FKRegisterActions.h"
#include "Localized.h"
#include "PVPurgeTransactionsView.h"

PVPurgeTransactionsController::PVPurgeTransactionsController(PVPurgeTransactionsView& view,
                                                             AccountSource selectedAccount)
    : PVPanelController(&view.panelView()), _view(view), _selectedAccount(std::move(selectedAccount)) {}

void PVPurgeTransactionsController::closePanel() {
    std::shared_ptr<FKDAccount> account = _selectedAccount();
    if (!account) {
        PVPanelController::cancelPanel();
        return;
    }
    int mode = _view.purgeMode();
    Date day = _view.purgeDate();
    size_t count = FKRegisterActions::purgeCount(mode, *account, day);
    if (count == 0) {
        _view.alert(localized("There are no transactions to purge."));
        return;
    }
    // The callback keeps the account alive and holds mode and day by value, so it purges with the
    // choices that were counted.
    _view.confirm(FKRegisterActions::purgeConfirmation(count, account->name()), localized("Purge"),
                  [this, account, mode, day] {
                      FKRegisterActions::purge(mode, *account, day);
                      PVPanelController::closePanel();
                  });
}
