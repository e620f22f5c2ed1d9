/*
 * Carries the selected account across a model reset. The account is remembered by pointer, not by
 * row, because the rebuilt list may show it in another place.
 */
#include "PVAccountsController.h"

#include "FKAccountsModel.h"
#include "FKDAccount.h"

#include <QItemSelectionModel>

PVAccountsController::PVAccountsController(FKAccountsModel& model, QItemSelectionModel& selection,
                                           QObject* parent)
    : QObject(parent), _model(model), _selection(selection) {
    // Read before the reset, while the selected row still leads to its account.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { _beforeReset = selectedAccount(); });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        // The exchange empties the field, so the account is not kept alive here between resets.
        if (auto account = std::exchange(_beforeReset, nullptr)) selectAccount(account);
    });
}

std::shared_ptr<FKDAccount> PVAccountsController::selectedAccount() const {
    QModelIndexList rows = _selection.selectedRows();
    if (rows.isEmpty()) return nullptr;
    // Selected rows come in no fixed order; sorting makes the topmost one count.
    std::sort(rows.begin(), rows.end());
    return _model.accountAt(rows.front().row());
}

void PVAccountsController::selectAccount(const std::shared_ptr<FKDAccount>& account) {
    int row = _model.rowOf(account);
    if (row < 0) {
        _selection.clear();
        return;
    }
    QModelIndex index = _model.index(row, 0);
    _selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
