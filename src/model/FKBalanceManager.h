#pragma once

#include "FKDAccount.h"
#include "FKMoney.h"
#include "NotificationCenter.h"

#include <string>
#include <vector>

class FKRegister;

// One figure for the main window: the balance, cleared balance or online balance of one account, or
// the master figures when there is no account. It follows the register's recomputations and changes
// of the base currency.
class FKBalanceManager {
public:
    enum Index : int { kBalance = 0, kClearedBalance = 1, kOnlineBalance = 2 };

    FKBalanceManager(FKRegister& reg, FKDAccount::Pointer account);
    FKBalanceManager(const FKBalanceManager&) = delete;
    FKBalanceManager& operator=(const FKBalanceManager&) = delete;

    void updateBalances();
    const FKDAccount::Pointer& account() const { return _account; }
    void setAccount(const FKDAccount::Pointer& account);
    int index() const { return _index; }
    void setIndex(int index);

    FKMoney balanceAsMoney() const;
    // The text the window shows.
    std::string balance() const { return balanceAsMoney().description(); }
    // Changes of "balance", with the manager as object.
    NotificationCenter& propertyCenter() { return _propertyCenter; }

private:
    void announceBalance() { _propertyCenter.post("balance", this); }

    FKRegister& _register;
    FKDAccount::Pointer _account;
    FKMoney _clearedTransactions;
    FKMoney _allTransactions;
    int _index = kBalance;
    NotificationCenter _propertyCenter;
    std::vector<ObserverToken> _observers;
};
