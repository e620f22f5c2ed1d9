#pragma once

#include "FKAccountBalances.h"
#include "FKDAccount.h"
#include "FKMoney.h"
#include "FKRegisterSum.h"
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
// change of a transaction or an account recomputes all of it from the beginning balances; only the
// accounts whose transactions changed are read and sorted again. The register made last is the
// shared one.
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
    // What the sums need of a transaction, read once so that sorting and summing stay in this list.
    struct Row {
        double date; // -infinity for none, which sorts first as in the balance order
        const FKDTransaction* transaction;
        const FKDTransactionType* type; // which orders rows of one date
        int64_t identifier;
        double amount;
        uint64_t uidLead; // the uid's first eight bytes as a number, which orders rows of one date
        uint32_t order;   // place in the account's list of transactions, which is mostly by identifier
        bool hasUid;
        bool cleared;
    };

    // An account's counted transactions in balance order, as read when they last changed, with their
    // running balances from the last recomputation. Reading 100,000 records costs several times more
    // than summing the rows, so unchanged accounts keep theirs.
    struct AccountRows {
        std::weak_ptr<const FKDAccount> account; // the rows belong to this very record
        std::vector<Row> rows;
        std::vector<std::pair<int64_t, uint32_t>> places; // identifier and place in rows, by identifier
        std::vector<FKRegisterSum> running;               // the balance after each row
        FKMoney::Currency currency;
        bool current = false;

        bool holds(const FKDTransaction& transaction) const;
    };

    // Stores the figure and announces its key, without posting.
    void storeMasterBalance(const FKMoney& balance);
    void storeMasterClearedBalance(const FKMoney& balance);
    void postBalancesChanged() const;
    void observe();
    void observeChanges();
    void transactionChanged(const Notification& notification);
    void forgetRows();
    void updateAccount(const FKDAccount& account, FKMoney& master, FKMoney& masterCleared);
    AccountRows& rowsOf(const FKDAccount& account);
    static void readRows(FKDAccount& account, AccountRows& cached);
    // A row with the keys that order rows of one date.
    struct Keyed {
        std::string name; // the type's name or the check number
        Row row;
    };
    static bool uidOrder(const Row& a, const Row& b);
    static void sortRows(std::vector<Row>& rows);
    static void sortSameDay(std::vector<Row>::iterator begin, std::vector<Row>::iterator end,
                            std::vector<Keyed>& keyed);
    void forgetClosedAccounts();

    ZuDynamicArray<FKDAccount> _accountsArray;
    FKMoney _masterBalance;
    FKMoney _masterClearedBalance;
    std::unordered_map<int64_t, FKMoney> _accountBalances;
    std::unordered_map<int64_t, FKMoney> _accountClearedBalances;
    std::unordered_map<int64_t, AccountRows> _rowsByAccount; // by account identifier
    std::vector<const AccountRows*> _counted;                // the accounts of the last recomputation
    NotificationCenter _propertyCenter;
    std::vector<ObserverToken> _observers;
};
