#include "FKBalanceManager.h"

#include "FKDCurrency.h"
#include "FKRegister.h"

FKBalanceManager::FKBalanceManager(FKRegister& reg, FKDAccount::Pointer account)
    : _register(reg), _account(std::move(account)) {
    _observers.push_back(_register.addBalancesObserver([this] { updateBalances(); }));
    // The master figures are sums in the base currency: the register computes them anew, and its
    // announcement updates this manager.
    _observers.push_back(NotificationCenter::defaultCenter().addObserver(
        kBaseCurrencyChangedNotification, nullptr,
        [this](const Notification&) { _register.updateBalances(); }));
    updateBalances();
}

// An account the register has not counted yet shows 0 in its currency.
void FKBalanceManager::updateBalances() {
    if (_account) {
        FKMoney none(0, _account->currency());
        _allTransactions = _register.balanceForAccount(*_account).value_or(none);
        _clearedTransactions = _register.clearedBalanceForAccount(*_account).value_or(none);
    } else {
        _allTransactions = _register.masterBalanceAsMoney();
        _clearedTransactions = _register.masterClearedBalanceAsMoney();
    }
    announceBalance();
}

void FKBalanceManager::setAccount(const FKDAccount::Pointer& account) {
    if (account == _account) return;
    announceBalance();
    _account = account;
    updateBalances();
}

void FKBalanceManager::setIndex(int index) {
    if (index == _index) return;
    _index = index;
    announceBalance();
}

FKMoney FKBalanceManager::balanceAsMoney() const {
    if (_index == kClearedBalance) return _clearedTransactions;
    if (_index != kOnlineBalance) return _allTransactions;
    if (!_account) return FKMoney();
    return FKMoney::moneyWithAmount(_account->currentOnlineEndingBalance(), _account->currency());
}
