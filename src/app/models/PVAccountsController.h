#pragma once

#include <QObject>

#include <memory>

class FKAccountsModel;
class FKDAccount;
class QItemSelectionModel;

// The selection in the main window's accounts list. The list is rebuilt on every change to the
// accounts, which would drop the selection: the selected account is selected again afterwards.
class PVAccountsController : public QObject {
    Q_OBJECT
public:
    // Neither is owned; the selection model is over `model`.
    PVAccountsController(FKAccountsModel& model, QItemSelectionModel& selection, QObject* parent = nullptr);

    // Nothing when no account is selected.
    std::shared_ptr<FKDAccount> selectedAccount() const;
    // Makes it the only selection; clears the selection when it is not listed.
    void selectAccount(const std::shared_ptr<FKDAccount>& account);

private:
    FKAccountsModel& _model;
    QItemSelectionModel& _selection;
    std::shared_ptr<FKDAccount> _beforeReset;
};
