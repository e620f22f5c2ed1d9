#pragma once

#include "FKAccountBalances.h"
#include "FKDAccount.h"
#include "FKMoney.h"
#include "FKRegisterNames.h"
#include "FKRegisterRows.h"
#include "NotificationCenter.h"
#include "ZuDynamicArray.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class FKDTransaction;
class FKDTransactionType;

// Posted on the default centre, with the register as object, once by every recomputation and by each
// master figure set directly.
inline constexpr const char* kBalancesChangedNotification = "register.balancesChanged";

// Where balances come from: every account's balance, cleared balance and running balance after each
// of its register transactions, and the master figures over the accounts that count in them. Every
// change of a transaction or an account recomputes all of it from the beginning balances, over
// compact rows that each change of a transaction brings up to date; records are read again only
// after a bulk change. The register made last is the shared one.
class FKRegister : public FKAccountBalances {
public:
    FKRegister();
    ~FKRegister() override = default;

    // InternalInconsistencyException while there is no register.
    static FKRegister& sharedRegister();

    void updateBalances();
    // The undeleted accounts by identifier.
    const std::vector<FKDAccount::Pointer>& accounts() const { return _accountsArray.array(); }

    std::optional<FKMoney> balanceForAccount(const FKDAccount& account) const override;
    std::optional<FKMoney> clearedBalanceForAccount(const FKDAccount& account) const override;
    // The account's balance after the transaction; nothing for a void one, a template, or one not
    // counted yet.
    std::optional<FKMoney> runningBalanceForTransaction(const FKDTransaction& transaction) const;
    // The account's counted transactions in balance order, as of the last recomputation.
    std::vector<const FKDTransaction*> transactionsInBalanceOrder(const FKDAccount& account) const;
    // The same as the register shows it, and as a double (0.0 for none).
    std::optional<std::string> balanceForTransaction(const FKDTransaction& transaction) const;
    double balanceAmountForTransaction(const FKDTransaction& transaction) const;

    const FKMoney& masterBalanceAsMoney() const { return _masterBalance; }
    const FKMoney& masterClearedBalanceAsMoney() const { return _masterClearedBalance; }
    double masterBalance() const { return _masterBalance.doubleValue(); }
    double masterClearedBalance() const { return _masterClearedBalance.doubleValue(); }
    // Each stores the figure, announces "masterBalance" (or "masterClearedBalance") and posts
    // "register.balancesChanged".
    void setMasterBalance(const FKMoney& balance);
    void setMasterClearedBalance(const FKMoney& balance);

    // Calls `balancesChanged` for every "register.balancesChanged" of this register until the token goes.
    [[nodiscard]] ObserverToken addBalancesObserver(std::function<void()> balancesChanged) const;
    // Changes of "accounts", "masterBalance" and "masterClearedBalance", with the register as object.
    NotificationCenter& propertyCenter() { return _propertyCenter; }

private:
    // An account's compact rows, kept while they are current; the rows belong to that very record.
    struct AccountRows {
        std::weak_ptr<const FKDAccount> account;
        FKRegisterRows rows;
        FKMoney::Currency currency;
        bool current = false;
    };

    // Stores the figure and announces its key, without posting.
    void storeMasterBalance(const FKMoney& balance);
    void storeMasterClearedBalance(const FKMoney& balance);
    void postBalancesChanged() const;
    void observe();
    void observeChanges();
    void transactionChanged(const Notification& notification);
    void forgetRows();
    void updateAccount(const FKDAccount& account, AccountRows& cached, const std::vector<uint32_t>& ranks,
                       FKMoney& master, FKMoney& masterCleared);
    AccountRows& rowsOf(const FKDAccount& account);
    void forgetClosedAccounts();

    ZuDynamicArray<FKDAccount> _accountsArray;
    FKMoney _masterBalance;
    FKMoney _masterClearedBalance;
    std::unordered_map<int64_t, FKMoney> _accountBalances;
    std::unordered_map<int64_t, FKMoney> _accountClearedBalances;
    std::unordered_map<int64_t, AccountRows> _rowsByAccount; // by account identifier
    std::vector<const AccountRows*> _counted;                // the accounts of the last recomputation
    FKRegisterNames _names;
    NotificationCenter _propertyCenter;
    std::vector<ObserverToken> _observers;
};
