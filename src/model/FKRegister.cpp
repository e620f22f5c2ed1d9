#include "FKRegister.h"

#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "InternalInconsistencyException.h"

#include <algorithm>
#include <unordered_set>

namespace {
// Found with or without a value; an unsaved record has none yet.
template <class Map> auto lookUp(const Map& map, int64_t identifier) -> const typename Map::mapped_type* {
    auto found = map.find(identifier);
    return found == map.end() ? nullptr : &found->second;
}
} // namespace

FKRegister::FKRegister()
    : _accountsArray([] { return FKDAccount::accounts(); },
                     [](const FKDAccount& a, const FKDAccount& b) { return a.compareByIdentifier(b); },
                     "identifier") {
    observe();
    observeChanges();
    updateBalances();
}

FKRegister& FKRegister::sharedRegister() {
    auto shared = dynamic_cast<FKRegister*>(FKAccountBalances::shared());
    assertThat(shared != nullptr, "creation of shared register failed");
    return *shared;
}

// A record that is created, deleted or undeleted posts "changed" right after, which recomputes; so
// "created" and "undeleted" would only compute the same figures a second time. After a bulk change
// or a reset every account's rows are read again.
void FKRegister::observe() {
    for (const char* name : {ZuChangedNotification, ZuResetNotification}) {
        _observers.push_back(
            FKDTransaction::notificationCenter().addObserver(name, nullptr, [this](const Notification& n) {
                if (n.object == FKDTransaction::classObject() || n.name == ZuResetNotification)
                    forgetRows();
                else
                    transactionChanged(n); // a deletion or a save changes no announced value
                updateBalances();
            }));
        _observers.push_back(
            FKDAccount::notificationCenter().addObserver(name, nullptr, [this](const Notification& n) {
                if (n.name == ZuResetNotification) forgetRows();
                updateBalances();
                _propertyCenter.post("accounts", this);
            }));
    }
    // A type saved with another debit flag signs every amount of its transactions anew.
    _observers.push_back(FKDTransactionType::notificationCenter().addObserver(ZuChangedNotification, nullptr,
                                                                              [this](const Notification&) {
                                                                                  forgetRows();
                                                                                  updateBalances();
                                                                              }));
}

// Only what a row holds or is ordered by changes its row: a memo or a payee does not, and an import
// sets many of those, which then reach no observer at all.
void FKRegister::observeChanges() {
    for (const char* property :
         {"date", "amount", "status", "kind", "type", "specific", "uid", "account", "deleted"})
        _observers.push_back(FKDTransaction::propertyCenter().addObserver(
            property, nullptr, [this](const Notification& n) { transactionChanged(n); }));
    // A type's name orders same-day rows and its debit flag signs their amounts.
    _observers.push_back(FKDTransactionType::propertyCenter().addObserver(
        "", nullptr, [this](const Notification&) { forgetRows(); }));
}

void FKRegister::updateBalances() {
    _accountBalances.clear();
    _accountClearedBalances.clear();
    _counted.clear();
    forgetClosedAccounts();
    std::vector<AccountRows*> counted;
    for (const auto& account : _accountsArray.array())
        counted.push_back(&rowsOf(*account));
    const auto& ranks = _names.ranks();
    FKMoney master;
    FKMoney masterCleared;
    for (size_t i = 0; i < counted.size(); ++i)
        updateAccount(*_accountsArray.array()[i], *counted[i], ranks, master, masterCleared);
    storeMasterBalance(master);
    storeMasterClearedBalance(masterCleared);
    postBalancesChanged();
}

FKRegister::AccountRows& FKRegister::rowsOf(const FKDAccount& account) {
    AccountRows& cached = _rowsByAccount[account.identifier()];
    if (!cached.current || cached.account.lock().get() != &account) {
        cached.rows.read(account, _names);
        cached.account = std::static_pointer_cast<const FKDAccount>(account.shared_from_this());
        cached.current = true;
    }
    return cached;
}

// Every value a transaction changes is announced, also when a row read again refreshes it; inside a
// change scope the announcements come merged at its end. A transaction that moves leaves its row
// behind in its old account, which drops it.
void FKRegister::transactionChanged(const Notification& notification) {
    auto& transaction =
        *static_cast<const FKDTransaction*>(static_cast<const FKDRecord*>(notification.object));
    auto account = transaction.account();
    bool counts = transaction.kind() == FKDTransaction::kKindRegister &&
                  transaction.status() != FKDTransaction::kStatusVoid && !transaction.deleted();
    for (auto& [identifier, cached] : _rowsByAccount) {
        if (!cached.current) continue;
        bool home = account && cached.account.lock() == account;
        if (home || cached.rows.holds(transaction)) cached.rows.update(transaction, home && counts, _names);
    }
}

// The rows stay until they are read again: running balances are asked for in between, and their
// order is made now, while the names it reads are still there.
void FKRegister::forgetRows() {
    for (auto& [identifier, cached] : _rowsByAccount) {
        cached.rows.settleOrder();
        cached.current = false;
    }
    _names.clear();
}

void FKRegister::forgetClosedAccounts() {
    std::unordered_set<int64_t> open;
    for (const auto& account : _accountsArray.array())
        open.insert(account->identifier());
    std::erase_if(_rowsByAccount, [&](const auto& entry) { return !open.count(entry.first); });
}

void FKRegister::updateAccount(const FKDAccount& account, AccountRows& cached,
                               const std::vector<uint32_t>& ranks, FKMoney& master, FKMoney& masterCleared) {
    cached.currency = account.currency();
    cached.rows.recompute(account.beginningBalance(), ranks);
    _counted.push_back(&cached);
    FKMoney balanceMoney(cached.rows.balance(), account.currency());
    FKMoney clearedMoney(cached.rows.clearedBalance(), account.currency());
    if (account.includeInMasterBalance()) {
        master.add(balanceMoney);
        masterCleared.add(clearedMoney);
    }
    _accountBalances.insert_or_assign(account.identifier(), std::move(balanceMoney));
    _accountClearedBalances.insert_or_assign(account.identifier(), std::move(clearedMoney));
}

std::optional<FKMoney> FKRegister::balanceForAccount(const FKDAccount& account) const {
    auto money = lookUp(_accountBalances, account.identifier());
    return money ? std::optional(*money) : std::nullopt;
}

std::optional<FKMoney> FKRegister::clearedBalanceForAccount(const FKDAccount& account) const {
    auto money = lookUp(_accountClearedBalances, account.identifier());
    return money ? std::optional(*money) : std::nullopt;
}

std::optional<FKMoney> FKRegister::runningBalanceForTransaction(const FKDTransaction& transaction) const {
    for (const AccountRows* counted : _counted)
        if (auto balance = counted->rows.runningBalance(transaction))
            return FKMoney(*balance, counted->currency);
    return std::nullopt;
}

std::vector<const FKDTransaction*> FKRegister::transactionsInBalanceOrder(const FKDAccount& account) const {
    auto found = _rowsByAccount.find(account.identifier());
    if (found == _rowsByAccount.end() || found->second.account.lock().get() != &account) return {};
    return found->second.rows.transactions();
}

std::optional<std::string> FKRegister::balanceForTransaction(const FKDTransaction& transaction) const {
    auto money = runningBalanceForTransaction(transaction);
    return money ? std::optional(money->description()) : std::nullopt;
}

double FKRegister::balanceAmountForTransaction(const FKDTransaction& transaction) const {
    auto money = runningBalanceForTransaction(transaction);
    return money ? money->doubleValue() : 0.0;
}

void FKRegister::setMasterBalance(const FKMoney& balance) {
    storeMasterBalance(balance);
    postBalancesChanged();
}

void FKRegister::setMasterClearedBalance(const FKMoney& balance) {
    storeMasterClearedBalance(balance);
    postBalancesChanged();
}

void FKRegister::storeMasterBalance(const FKMoney& balance) {
    _masterBalance = balance;
    _propertyCenter.post("masterBalance", this);
}

void FKRegister::storeMasterClearedBalance(const FKMoney& balance) {
    _masterClearedBalance = balance;
    _propertyCenter.post("masterClearedBalance", this);
}

void FKRegister::postBalancesChanged() const {
    NotificationCenter::defaultCenter().post(kBalancesChangedNotification, this);
}

ObserverToken FKRegister::addBalancesObserver(std::function<void()> balancesChanged) const {
    return NotificationCenter::defaultCenter().addObserver(
        kBalancesChangedNotification, this,
        [balancesChanged = std::move(balancesChanged)](const Notification&) { balancesChanged(); });
}
