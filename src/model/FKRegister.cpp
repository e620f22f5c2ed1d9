#include "FKRegister.h"

#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "InternalInconsistencyException.h"

#include <algorithm>
#include <limits>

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
                    transactionChanged(n); // a deletion changes no announced value
                updateBalances();
            }));
        _observers.push_back(
            FKDAccount::notificationCenter().addObserver(name, nullptr, [this](const Notification& n) {
                // The live list follows single records; after a bulk change it reads the accounts again.
                if (n.object == FKDAccount::classObject()) _accountsArray.updateArray();
                if (n.name == ZuResetNotification) forgetRows();
                updateBalances();
                _propertyCenter.post("accounts", this);
            }));
    }
}

void FKRegister::observeChanges() {
    _observers.push_back(FKDTransaction::propertyCenter().addObserver(
        "", nullptr, [this](const Notification& n) { transactionChanged(n); }));
    // A type's name orders same-day rows and its debit flag signs their amounts.
    _observers.push_back(FKDTransactionType::propertyCenter().addObserver(
        "", nullptr, [this](const Notification&) { forgetRows(); }));
}

void FKRegister::updateBalances() {
    _accountBalances.clear();
    _accountClearedBalances.clear();
    _transactionBalances.clear();
    _runningBalances.clear();
    _currencies.clear();
    FKMoney master;
    FKMoney masterCleared;
    for (const auto& account : _accountsArray.array())
        updateAccount(*account, master, masterCleared);
    std::sort(_transactionBalances.begin(), _transactionBalances.end());
    setMasterBalance(master);
    setMasterClearedBalance(masterCleared);
}

// Templates and void transactions never count, so they are left out before sorting; the order of
// the others is the same as in the full list.
void FKRegister::readRows(FKDAccount& account, std::vector<Row>& rows) {
    rows.clear();
    for (const auto& transaction : account.transactions()) {
        int status = transaction->status();
        if (transaction->kind() != FKDTransaction::kKindRegister || status == FKDTransaction::kStatusVoid)
            continue;
        auto date = transaction->date();
        rows.push_back(
            {date ? date->timeIntervalSinceReferenceDate() : -std::numeric_limits<double>::infinity(),
             transaction.get(), transaction->identifier(), transaction->realAmount(),
             status == FKDTransaction::kStatusCleared || status == FKDTransaction::kStatusReconciled});
    }
    // Dates differ far more often than not: the full comparison only breaks ties.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.date != b.date) return a.date < b.date;
        return a.transaction->compareForBalanceOrder(*b.transaction) < 0;
    });
}

const std::vector<FKRegister::Row>& FKRegister::rowsOf(const FKDAccount& account) {
    AccountRows& cached = _rowsByAccount[account.identifier()];
    if (!cached.current || cached.account.lock().get() != &account) {
        readRows(const_cast<FKDAccount&>(account), cached.rows);
        cached.account = std::static_pointer_cast<const FKDAccount>(account.shared_from_this());
        cached.current = true;
    }
    return cached.rows;
}

// Every value a transaction changes is announced, also while record notifications are off and when
// a row read again refreshes it. A transaction that moves leaves rows behind in its old account too.
void FKRegister::transactionChanged(const Notification& notification) {
    auto transaction = static_cast<const FKDTransaction*>(static_cast<const FKDRecord*>(notification.object));
    if (auto account = transaction->account())
        if (auto found = _rowsByAccount.find(account->identifier()); found != _rowsByAccount.end())
            found->second.current = false;
    if (notification.name != "account") return;
    for (auto& [identifier, cached] : _rowsByAccount)
        if (cached.current && std::any_of(cached.rows.begin(), cached.rows.end(),
                                          [&](const Row& row) { return row.transaction == transaction; }))
            cached.current = false;
}

void FKRegister::forgetRows() {
    _rowsByAccount.clear();
}

void FKRegister::updateAccount(const FKDAccount& account, FKMoney& master, FKMoney& masterCleared) {
    size_t position = _currencies.size();
    _currencies.push_back(account.currency());
    FKRegisterSum balance(account.beginningBalance());
    FKRegisterSum cleared(account.beginningBalance());
    for (const Row& row : rowsOf(account)) {
        balance.add(row.amount);
        _transactionBalances.emplace_back(row.identifier, _runningBalances.size());
        _runningBalances.push_back({balance, position});
        if (row.cleared) cleared.add(row.amount);
    }
    FKMoney balanceMoney(balance.decimal(), account.currency());
    FKMoney clearedMoney(cleared.decimal(), account.currency());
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
    auto found = std::lower_bound(_transactionBalances.begin(), _transactionBalances.end(),
                                  std::pair(transaction.identifier(), size_t(0)));
    if (found == _transactionBalances.end() || found->first != transaction.identifier()) return std::nullopt;
    const RunningBalance& balance = _runningBalances[found->second];
    return FKMoney(balance.sum.decimal(), _currencies[balance.account]);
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
    _masterBalance = balance;
    _propertyCenter.post("masterBalance", this);
    NotificationCenter::defaultCenter().post(kBalancesChangedNotification, this);
}

void FKRegister::setMasterClearedBalance(const FKMoney& balance) {
    _masterClearedBalance = balance;
    _propertyCenter.post("masterClearedBalance", this);
    NotificationCenter::defaultCenter().post(kBalancesChangedNotification, this);
}

ObserverToken FKRegister::addBalancesObserver(std::function<void()> balancesChanged) const {
    return NotificationCenter::defaultCenter().addObserver(
        kBalancesChangedNotification, this,
        [balancesChanged = std::move(balancesChanged)](const Notification&) { balancesChanged(); });
}
