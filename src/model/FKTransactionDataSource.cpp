#include "FKTransactionDataSource.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKMoney.h"
#include "FKRegister.h"
#include "InternalInconsistencyException.h"

#include <algorithm>

namespace {
// Templates never show in a register. The filter's word test reads a transaction's splits, loaded
// with the account's rows; reading them changes none of its values.
bool matchesAccountAndFilter(const FKDTransaction& transaction,
                             const std::shared_ptr<FKAccountAndFilter>& filter) {
    return transaction.kind() == FKDTransaction::kKindRegister && filter &&
           filter->matches(const_cast<FKDTransaction&>(transaction));
}

Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value();
}
} // namespace

FKTransactionDataSource::FKTransactionDataSource(const FKRegister* reg)
    : _register(reg),
      _transactions([this] { return accountTransactions(); },
                    [](const FKDTransaction& a, const FKDTransaction& b) { return a.compareByDate(b); },
                    "date") {
    _transactions.setIncludeSelector(matchesAccountAndFilter, "account", true);
    // A transaction that comes has its splits read with the change, not on the next keystroke.
    _transactions.setDelegate([this] {
        if (_account) _account->loadTransactionSplits();
        updateSortedArray();
        if (_delegate) _delegate();
    });
    updateTransactions();
}

void FKTransactionDataSource::setAccount(const std::shared_ptr<FKDAccount>& account) {
    if (account == _account) return;
    _account = account;
    if (_account) readAccount(*_account);
    updateTransactions();
}

// What the rows show and the filter reads, one query for each kind of record, so that neither a
// keystroke nor a cell asks the file for anything. The register has mostly read the transactions.
void FKTransactionDataSource::readAccount(FKDAccount& account) {
    FKDCategory::readUnheld();
    FKDClass::readUnheld();
    FKDTransaction::readTransferPartners(account);
}

// The account's saved transactions, held in memory once read, in the order of their rows in the
// file, so that rows of one date keep the order a read of the whole table gave them. A transaction
// that came into the account with its splits unread has them read now, before the filter looks.
FKTransactionDataSource::Rows FKTransactionDataSource::accountTransactions() const {
    if (!_account) return {};
    _account->loadTransactionSplits();
    Rows rows;
    rows.reserve(_account->transactionRecords().size());
    for (const auto& record : _account->transactionRecords())
        if (!record->newRecord()) rows.push_back(std::static_pointer_cast<FKDTransaction>(record));
    auto byIdentifier = [](const auto& a, const auto& b) { return a->identifier() < b->identifier(); };
    if (!std::is_sorted(rows.begin(), rows.end(), byIdentifier))
        std::stable_sort(rows.begin(), rows.end(), byIdentifier);
    return rows;
}

void FKTransactionDataSource::setFilterString(const std::string& text) {
    if (text == _filterString) return;
    _filterString = text;
    updateTransactions();
}

void FKTransactionDataSource::setFilterStatus(int status) {
    if (status == _status) return;
    _status = status;
    updateTransactions();
}

void FKTransactionDataSource::updateTransactions() {
    _transactions.setIncludeObject(std::make_shared<FKAccountAndFilter>(_filterString, _account, _status));
    updateSortedArray();
}

void FKTransactionDataSource::updateSortedArray() {
    _transactionsSorted = _transactions.array();
    sortRows();
}

void FKTransactionDataSource::setSortOrder(const std::string& identifier, bool ascending) {
    if (identifier == _sortIdentifier && ascending == _sortAscending) return;
    _sortIdentifier = identifier;
    _sortAscending = ascending;
    updateSortedArray();
}

// Each row's key is read once; a stable sort of the keys keeps the date order among equal keys.
template <class Key, class Compare> void FKTransactionDataSource::sortByKey(Key key, Compare compare) {
    using K = decltype(key(*_transactionsSorted.front()));
    std::vector<std::pair<K, FKDTransaction::Pointer>> keyed;
    keyed.reserve(_transactionsSorted.size());
    for (auto& transaction : _transactionsSorted)
        keyed.emplace_back(key(*transaction), std::move(transaction));
    bool ascending = _sortAscending;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        int result = compare(a, b);
        return ascending ? result < 0 : result > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        _transactionsSorted[i] = std::move(keyed[i].second);
}

void FKTransactionDataSource::sortRows() {
    if (_sortIdentifier.empty() || _transactionsSorted.empty()) return;
    auto byNumber = [](const auto& a, const auto& b) { return FKDCompareValues(a.first, b.first); };
    if (_sortIdentifier == "date") {
        // Rows of one day in balance order, so that their running balances follow each other.
        sortByKey(
            [](const FKDTransaction& t) {
                return t.date() ? t.date()->timeIntervalSinceReferenceDate() : -1e300;
            },
            [](const auto& a, const auto& b) {
                if (int result = FKDCompareValues(a.first, b.first)) return result;
                return a.second->compareForBalanceOrder(*b.second);
            });
    } else if (_sortIdentifier == "realAmount") {
        sortByKey([](const FKDTransaction& t) { return t.realAmount(); }, byNumber);
    } else if (_sortIdentifier == "balance") {
        const FKRegister* reg = _register;
        sortByKey([reg](const FKDTransaction& t) { return reg ? reg->balanceAmountForTransaction(t) : 0.0; },
                  byNumber);
    } else if (_sortIdentifier == "statusImage") {
        sortByKey([](const FKDTransaction& t) { return t.status(); }, byNumber);
    } else {
        const FKRegister* reg = _register;
        const std::string& identifier = _sortIdentifier;
        sortByKey(
            [&](FKDTransaction& t) { return objectValueForIdentifier(identifier, t, reg).stringValue(); },
            [](const auto& a, const auto& b) { return FKDCompareNames(a.first, b.first); });
    }
}

Value FKTransactionDataSource::objectValueForIdentifier(const std::string& identifier,
                                                        FKDTransaction& transaction, const FKRegister* reg) {
    assertThat(!identifier.empty(), "objectValueForIdentifier must not be called with a nil key");
    if (identifier == "balance") return reg ? textOrNull(reg->balanceForTransaction(transaction)) : Value();
    if (identifier == "realAmount") return Value(transaction.realAmountAsMoney().description());
    if (identifier == "statusImage") return Value();
    if (identifier == "type") return Value(transaction.typeAsString());
    if (identifier == "category") return Value(transaction.categoryFullNameForDisplay());
    if (identifier == "transactionClass") return Value(transaction.classNameForDisplay());
    return transaction.valueForKey(identifier);
}
