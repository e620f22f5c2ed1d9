#include "FKRegister.h"

#include "FKDNameComparison.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "InternalInconsistencyException.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {
uint64_t leadingBytes(std::span<const uint8_t> uid) {
    uint64_t lead = 0;
    for (size_t i = 0; i < sizeof lead; ++i)
        lead = lead << 8 | (i < uid.size() ? uid[i] : 0);
    return lead;
}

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
                if (n.name == ZuResetNotification) forgetRows();
                updateBalances();
                _propertyCenter.post("accounts", this);
            }));
    }
}

// Only what a row holds or is ordered by makes its account's rows stale: a memo or a payee does not,
// and an import sets many of those, which then reach no observer at all.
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
    FKMoney master;
    FKMoney masterCleared;
    for (const auto& account : _accountsArray.array())
        updateAccount(*account, master, masterCleared);
    storeMasterBalance(master);
    storeMasterClearedBalance(masterCleared);
    postBalancesChanged();
}

// Templates and void transactions never count, so they are left out before sorting; the order of
// the others is the same as in the full list.
void FKRegister::readRows(FKDAccount& account, AccountRows& cached) {
    auto& rows = cached.rows;
    rows.clear();
    FKDRecord::forEach(account.transactionRecords(), [&](const std::shared_ptr<FKDRecord>& record) {
        auto transaction = static_cast<const FKDTransaction*>(record.get());
        int status = transaction->status();
        if (transaction->kind() != FKDTransaction::kKindRegister || status == FKDTransaction::kStatusVoid)
            return;
        auto date = transaction->date();
        auto uid = transaction->uidBytes();
        rows.push_back(
            {date ? date->timeIntervalSinceReferenceDate() : -std::numeric_limits<double>::infinity(),
             transaction, transaction->type().get(), transaction->identifier(), transaction->realAmount(),
             leadingBytes(uid), static_cast<uint32_t>(rows.size()), !uid.empty(),
             status == FKDTransaction::kStatusCleared || status == FKDTransaction::kStatusReconciled});
    });
    sortRows(rows);
    cached.places.resize(rows.size());
    for (uint32_t place = 0; place < rows.size(); ++place)
        cached.places[rows[place].order] = {rows[place].identifier, place};
    if (!std::is_sorted(cached.places.begin(), cached.places.end()))
        std::sort(cached.places.begin(), cached.places.end());
}

// The uids' byte order, a missing uid first. Their leading bytes, read with the row, mostly decide
// it: the records themselves lie all over memory.
bool FKRegister::uidOrder(const Row& a, const Row& b) {
    if (a.hasUid != b.hasUid) return b.hasUid;
    if (a.uidLead != b.uidLead) return a.uidLead < b.uidLead;
    auto x = a.transaction->uidBytes(), y = b.transaction->uidBytes();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

// Dates differ far more often than not: only rows of one date are ordered by the rest of the
// balance order, with its keys read once per row.
void FKRegister::sortRows(std::vector<Row>& rows) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.date < b.date; });
    std::vector<Keyed> keyed;
    for (auto run = rows.begin(); run != rows.end();) {
        auto end = std::find_if(run, rows.end(), [&](const Row& row) { return row.date != run->date; });
        if (end - run > 1) sortSameDay(run, end, keyed);
        run = end;
    }
}

// Rows of one type that carries no check number have equal names: their uids alone order them.
void FKRegister::sortSameDay(std::vector<Row>::iterator begin, std::vector<Row>::iterator end,
                             std::vector<Keyed>& keyed) {
    keyed.clear();
    bool oneName = true;
    for (auto row = begin; row != end; ++row) {
        keyed.push_back({{}, *row});
        oneName = oneName && row->type == begin->type && !(row->type && row->type->checkType());
    }
    if (!oneName)
        for (auto& key : keyed)
            key.name = key.row.transaction->typeNameOrCheckNumber();
    std::sort(keyed.begin(), keyed.end(), [oneName](const Keyed& a, const Keyed& b) {
        if (!oneName)
            if (int order = FKDCompareNames(a.name, b.name)) return order < 0;
        return uidOrder(a.row, b.row);
    });
    std::transform(keyed.begin(), keyed.end(), begin, [](const Keyed& k) { return k.row; });
}

FKRegister::AccountRows& FKRegister::rowsOf(const FKDAccount& account) {
    AccountRows& cached = _rowsByAccount[account.identifier()];
    if (!cached.current || cached.account.lock().get() != &account) {
        readRows(const_cast<FKDAccount&>(account), cached);
        cached.account = std::static_pointer_cast<const FKDAccount>(account.shared_from_this());
        cached.current = true;
    }
    return cached;
}

// Every value a transaction changes is announced, also when a row read again refreshes it; inside a
// change scope the announcements come merged at its end. A transaction that moves leaves rows behind in its
// old account too.
void FKRegister::transactionChanged(const Notification& notification) {
    auto transaction = static_cast<const FKDTransaction*>(static_cast<const FKDRecord*>(notification.object));
    if (auto account = transaction->account())
        if (auto found = _rowsByAccount.find(account->identifier()); found != _rowsByAccount.end())
            found->second.current = false;
    if (notification.name != "account") return;
    for (auto& [identifier, cached] : _rowsByAccount)
        if (cached.current && cached.holds(*transaction)) cached.current = false;
}

// Found by identifier, so that setting the account of each new transaction costs no search through
// every row. A row read while its transaction had no identifier yet still has none.
bool FKRegister::AccountRows::holds(const FKDTransaction& transaction) const {
    for (int64_t identifier : {transaction.identifier(), FKDRecord::kNewRecordMarker}) {
        auto first = std::lower_bound(places.begin(), places.end(), std::pair(identifier, uint32_t(0)));
        for (auto place = first; place != places.end() && place->first == identifier; ++place)
            if (rows[place->second].transaction == &transaction) return true;
    }
    return false;
}

// The rows stay until they are read again: running balances are asked for in between.
void FKRegister::forgetRows() {
    for (auto& [identifier, cached] : _rowsByAccount)
        cached.current = false;
}

void FKRegister::forgetClosedAccounts() {
    std::unordered_set<int64_t> open;
    for (const auto& account : _accountsArray.array())
        open.insert(account->identifier());
    std::erase_if(_rowsByAccount, [&](const auto& entry) { return !open.count(entry.first); });
}

void FKRegister::updateAccount(const FKDAccount& account, FKMoney& master, FKMoney& masterCleared) {
    AccountRows& cached = rowsOf(account);
    cached.currency = account.currency();
    cached.running.clear();
    FKRegisterSum balance(account.beginningBalance());
    FKRegisterSum cleared(account.beginningBalance());
    for (const Row& row : cached.rows) {
        balance.add(row.amount);
        cached.running.push_back(balance);
        if (row.cleared) cleared.add(row.amount);
    }
    _counted.push_back(&cached);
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
    for (const AccountRows* counted : _counted) {
        auto found = std::lower_bound(counted->places.begin(), counted->places.end(),
                                      std::pair(transaction.identifier(), uint32_t(0)));
        if (found != counted->places.end() && found->first == transaction.identifier())
            return FKMoney(counted->running[found->second].decimal(), counted->currency);
    }
    return std::nullopt;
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
