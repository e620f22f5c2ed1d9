#pragma once

#include "FKAccountsModel.h"
#include "FKBalanceManager.h"
#include "FKRegisterTableModel.h"

class FKDocumentDatabase;

// What the main window shows of an open database: the accounts, the selected account's register,
// and the figures of the two balance displays (the selected account's and the master balance, kept
// by the document). The document owns it, beside its database, and lets it go before the database.
class FKMainWindowModels {
public:
    // None is owned.
    FKMainWindowModels(FKDocumentDatabase& database, FKBalanceManager& accountBalances,
                       FKBalanceManager& masterBalances);

    FKDocumentDatabase& database() const { return _database; }
    FKAccountsModel& accounts() { return _accounts; }
    FKRegisterTableModel& transactions() { return _transactions; }
    FKBalanceManager& accountBalances() { return _accountBalances; }
    FKBalanceManager& masterBalances() { return _masterBalances; }

    // The register and the account figures follow the selected account.
    void setAccount(const FKDAccount::Pointer& account);

private:
    FKDocumentDatabase& _database;
    FKAccountsModel _accounts;
    FKRegisterTableModel _transactions;
    FKBalanceManager& _accountBalances;
    FKBalanceManager& _masterBalances;
};
