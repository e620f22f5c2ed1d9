#include "FKTransactionDataSource.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKMoney.h"
#include "FKRegister.h"
#include "InPieces.h"
#include "InternalInconsistencyException.h"
#include "RadixSort.h"

#include <algorithm>
#include <limits>
#include <utility>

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

FKTransactionDataSource::AccountRows::AccountRows(FKTransactionDataSource& source,
                                                  std::shared_ptr<FKDAccount> shown)
    : account(std::move(shown)),
      transactions([this] { return armed ? accountTransactions(*account) : Rows(); },
                   [](const FKDTransaction& a, const FKDTransaction& b) { return a.compareByDate(b); },
                   "date") {
    transactions.setIncludeSelector(matchesAccountAndFilter, "account", true);
    transactions.setDelegate([this, &source] { source.arrayChanged(*this); });
}

FKTransactionDataSource::FKTransactionDataSource(const FKRegister* reg)
    : _register(reg), _moveObserver(FKDTransaction::propertyCenter().addObserver(
                          "account", nullptr, [this](const Notification&) { ++_moves; })) {
    followEdits();
}

// A change of a row's values, of a split, or of a category's or class's name may change which rows
// pass the filter and where they sort: the next filter sorts and tests every row again.
void FKTransactionDataSource::followEdits() {
    auto edited = [this](const Notification&) { ++_edits; };
    for (NotificationCenter* center :
         {&FKDTransaction::propertyCenter(), &FKDSplit::propertyCenter(), &FKDSplit::notificationCenter(),
          &FKDCategory::propertyCenter(), &FKDClass::propertyCenter()})
        _editObservers.push_back(center->addObserver("", nullptr, edited));
}

FKTransactionDataSource::Rows FKTransactionDataSource::transactions() const {
    Rows rows;
    assignTransactions(rows);
    return rows;
}

void FKTransactionDataSource::assignTransactions(Rows& rows) const {
    rows.resize(numberOfRows());
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = _current->all[_current->kept[row]];
}

void FKTransactionDataSource::setAccount(const std::shared_ptr<FKDAccount>& account) {
    if (account == _account) return;
    _account = account;
    if (!_account) {
        _current = nullptr;
        return;
    }
    bool current = false;
    _current = &rowsFor(account, current);
    if (!current) {
        readAccount(*_account);
        updateTransactions();
        // With the rows just read, so that the first keystroke waits for no record.
        readTexts(*_current);
        return;
    }
    // A transaction that came meanwhile has its splits read before the filter looks.
    _account->loadTransactionSplits();
    updateSortedArray();
}

FKTransactionDataSource::AccountRows&
FKTransactionDataSource::rowsFor(const std::shared_ptr<FKDAccount>& account, bool& current) {
    auto it = std::find_if(_followed.begin(), _followed.end(),
                           [&](const auto& rows) { return rows->account == account; });
    if (it != _followed.end()) {
        std::unique_ptr<AccountRows> rows = std::move(*it);
        _followed.erase(it);
        current = rows->armed && rows->moves == _moves;
        _followed.push_back(std::move(rows));
    } else {
        if (_followed.size() >= kFollowedAccounts) _followed.erase(_followed.begin());
        _followed.push_back(std::make_unique<AccountRows>(*this, account));
    }
    return *_followed.back();
}

// A followed account that is not shown sorts its rows when it is shown again.
void FKTransactionDataSource::arrayChanged(AccountRows& rows) {
    rows.allCurrent = false;
    if (&rows != _current) return;
    _account->loadTransactionSplits();
    updateSortedArray();
    if (_delegate) _delegate();
}

// What the rows show and the filter reads, one query for each kind of record, so that neither a
// keystroke nor a cell asks the file for anything. The register has mostly read the transactions.
void FKTransactionDataSource::readAccount(FKDAccount& account) {
    FKDCategory::readUnheld();
    FKDClass::readUnheld();
    FKDTransaction::readTransferPartners(account);
}

// The account's saved transactions, held in memory once read, by date and, within a date, in the
// order of their rows in the file, as a read of the whole table gave them. In the live array's own
// order already, so that a new filter leaves it nothing to sort. A transaction that came into the
// account with its splits unread has them read now, before the filter looks.
FKTransactionDataSource::Rows FKTransactionDataSource::accountTransactions(const FKDAccount& shown) {
    auto& account = const_cast<FKDAccount&>(shown);
    account.loadTransactionSplits();
    // The keys sort apart from the rows, which then move once, each to its place. Those without a date
    // come first; kept apart, they leave the dated keys a short span of bits to sort by.
    struct Keyed {
        uint64_t date;
        int64_t identifier;
        uint32_t place;
    };
    std::vector<Keyed> undated, dated;
    Rows saved;
    dated.reserve(account.transactionRecords().size());
    saved.reserve(account.transactionRecords().size());
    for (const auto& record : account.transactionRecords()) {
        if (record->newRecord()) continue;
        auto transaction = std::static_pointer_cast<FKDTransaction>(record);
        auto date = transaction->date();
        (date ? dated : undated)
            .push_back({date ? orderedBits(date->timeIntervalSinceReferenceDate()) : 0,
                        transaction->identifier(), static_cast<uint32_t>(saved.size())});
        saved.push_back(std::move(transaction));
    }
    // Identifiers are never negative.
    auto byIdentifier = [](const Keyed& k) { return static_cast<uint64_t>(k.identifier); };
    radixSort(undated, byIdentifier);
    radixSort(dated, byIdentifier);
    radixSort(dated, [](const Keyed& k) { return k.date; });
    Rows rows;
    rows.reserve(saved.size());
    for (const auto* keyed : {&undated, &dated})
        for (const Keyed& k : *keyed)
            rows.push_back(std::move(saved[k.place]));
    return rows;
}

void FKTransactionDataSource::setFilterString(const std::string& text) {
    if (text == _filterString) return;
    _filterString = text;
    filterChanged();
}

void FKTransactionDataSource::setFilterStatus(int status) {
    if (status == _status) return;
    _status = status;
    filterChanged();
}

// The account is read again only when a transaction changed account since it was.
void FKTransactionDataSource::filterChanged() {
    if (!_current) return;
    if (!_current->armed || _current->moves != _moves) return updateTransactions();
    updateSortedArray();
    if (_delegate) _delegate();
}

// The live array reads the account and tells of its new contents, which sorts and filters the rows.
void FKTransactionDataSource::updateTransactions() {
    if (!_current) return;
    _current->moves = _moves;
    if (_current->armed) return _current->transactions.updateArray();
    _current->armed = true;
    _current->transactions.setIncludeObject(std::make_shared<FKAccountAndFilter>("", _account));
}

void FKTransactionDataSource::updateSortedArray() {
    if (!_current) return;
    AccountRows& rows = *_current;
    if (!rows.allCurrent || rows.edits != _edits) {
        rows.all = rows.transactions.array();
        sortRows(rows.all);
        rows.allCurrent = true;
        rows.edits = _edits;
        rows.texts.reset();
        rows.filter.reset();
    }
    filterRows(rows);
}

// Typing on tests only the rows kept, deleting back takes the rows kept before or tests only those left
// out; other filters test every row.
void FKTransactionDataSource::filterRows(AccountRows& rows) {
    auto filter = std::make_shared<const FKAccountAndFilter>(_filterString, _account, _status);
    const FKAccountAndFilter* before = rows.filter.get();
    bool narrower = before && filter->narrows(*before), wider = before && before->narrows(*filter);
    if (narrower && wider) return;
    if (wider && takeTypedFrom(rows, *filter)) return;
    if (!narrower) rows.typedFrom.clear();
    if (!narrower && !wider) rows.kept.clear();
    withRowTest(rows, *filter, [&](auto passes, size_t smallestPiece) {
        if (narrower)
            keepPassing(rows, passes, smallestPiece);
        else
            addPassing(rows, passes, smallestPiece);
    });
    rows.filter = std::move(filter);
}

// The rows of the filter typed on from, kept while they and the spare lists come to at most a few times
// all rows; the spare lists go first.
void FKTransactionDataSource::keepTypedFrom(AccountRows& rows, std::vector<uint32_t> kept) {
    constexpr size_t kAllRowsKept = 4;
    rows.typedFrom.push_back({rows.filter, std::move(kept)});
    size_t held = 0;
    for (const auto& typed : rows.typedFrom)
        held += typed.kept.capacity();
    for (const auto& spare : rows.spares)
        held += spare.capacity();
    size_t most = kAllRowsKept * rows.all.size();
    for (auto it = rows.spares.begin(); held > most && it != rows.spares.end(); it = rows.spares.erase(it))
        held -= it->capacity();
    for (auto it = rows.typedFrom.begin(); held > most; it = rows.typedFrom.erase(it))
        held -= it->kept.capacity();
}

// A filter typed on from, deleted back to, takes its rows again; the narrower ones typed since go, their
// lists kept for the next keystrokes.
bool FKTransactionDataSource::takeTypedFrom(AccountRows& rows, const FKAccountAndFilter& filter) {
    auto& typed = rows.typedFrom;
    while (!typed.empty() && typed.back().filter->narrows(filter) && !filter.narrows(*typed.back().filter)) {
        rows.spares.push_back(std::move(typed.back().kept));
        typed.pop_back();
    }
    if (typed.empty() || !typed.back().filter->narrows(filter)) return false;
    rows.spares.push_back(std::exchange(rows.kept, std::move(typed.back().kept)));
    rows.filter = std::move(typed.back().filter);
    typed.pop_back();
    return true;
}

// Calls `use` with the filter's test of a row by its place in all rows, and the fewest rows worth a
// thread of their own. Every row is the account's already. Words are looked for in the rows' texts,
// which threads may share; a row's record is read only for a status, and only on the main thread, as
// every record is.
template <class Use>
void FKTransactionDataSource::withRowTest(AccountRows& rows, const FKAccountAndFilter& filter, Use use) {
    constexpr size_t kRowsOfAThread = 8192; // about 0.1 ms of tests, where a thread starts in 0.02 ms
    bool status = filter.testsStatus();
    size_t smallestPiece = status ? std::numeric_limits<size_t>::max() : kRowsOfAThread;
    auto hasStatus = [&](uint32_t place) { return !status || filter.matchesStatus(*rows.all[place]); };
    if (filter.filterTerms().empty()) return use(hasStatus, smallestPiece);
    readTexts(rows);
    FKTransactionTexts::Search search(*rows.texts, filter.filterTerms());
    use([&](uint32_t place) { return search.rowHoldsAny(place) && hasStatus(place); }, smallestPiece);
}

// Read once for all searches until a record changes.
void FKTransactionDataSource::readTexts(AccountRows& rows) {
    if (!rows.texts) rows.texts = std::make_unique<FKTransactionTexts>(rows.all);
}

// The rows kept before a filter, a spare list taking their place.
std::vector<uint32_t> FKTransactionDataSource::takeBefore(AccountRows& rows) {
    std::vector<uint32_t> before = std::move(rows.kept);
    rows.kept.clear();
    if (!rows.spares.empty()) {
        rows.kept = std::move(rows.spares.back());
        rows.spares.pop_back();
    }
    return before;
}

namespace {
// Each piece wrote the places it kept from its own start on; they close up behind one another.
size_t closeUp(std::vector<uint32_t>& kept, const std::vector<std::pair<size_t, size_t>>& pieces) {
    size_t count = 0;
    for (auto [begin, end] : pieces) {
        if (begin != count) std::copy(kept.data() + begin, kept.data() + end, kept.data() + count);
        count += end - begin;
    }
    return count;
}
} // namespace

// The rows kept that still pass, in their order; those kept before are held for deleting back. Each
// place is written and counted only when it passes, without a branch on the test.
template <class Passes>
void FKTransactionDataSource::keepPassing(AccountRows& rows, Passes passes, size_t smallestPiece) {
    std::vector<uint32_t> before = takeBefore(rows);
    rows.kept.resize(before.size());
    uint32_t* kept = rows.kept.data();
    auto pieces = inPieces(before.size(), smallestPiece, [&](size_t begin, size_t end) {
        size_t count = begin;
        for (size_t i = begin; i < end; ++i) {
            kept[count] = before[i];
            count += passes(before[i]);
        }
        return std::pair(begin, count);
    });
    rows.kept.resize(closeUp(rows.kept, pieces));
    keepTypedFrom(rows, std::move(before));
}

// The rows kept stay, in the order of all rows, with the ones that pass now between them.
template <class Passes>
void FKTransactionDataSource::addPassing(AccountRows& rows, Passes passes, size_t smallestPiece) {
    std::vector<uint32_t> before = takeBefore(rows);
    rows.kept.resize(rows.all.size());
    uint32_t* kept = rows.kept.data();
    auto pieces = inPieces(rows.all.size(), smallestPiece, [&](size_t begin, size_t end) {
        auto next = std::lower_bound(before.begin(), before.end(), begin);
        size_t count = begin;
        for (size_t place = begin; place < end; ++place) {
            bool keptBefore = next != before.end() && *next == place;
            next += keptBefore;
            kept[count] = static_cast<uint32_t>(place);
            count += keptBefore || passes(static_cast<uint32_t>(place));
        }
        return std::pair(begin, count);
    });
    rows.kept.resize(closeUp(rows.kept, pieces));
}

void FKTransactionDataSource::setSortOrder(const std::string& identifier, bool ascending) {
    if (identifier == _sortIdentifier && ascending == _sortAscending) return;
    _sortIdentifier = identifier;
    _sortAscending = ascending;
    for (const auto& rows : _followed)
        rows->allCurrent = false;
    updateSortedArray();
}

namespace {
// Stable. The rows come by date, so that in date order only the few of one moment are out of place:
// they are moved where they belong, and only when that takes more moves than there are rows is the
// whole sorted.
template <class Keyed, class Less> void sortMostlySorted(std::vector<Keyed>& keyed, Less less) {
    size_t moves = keyed.size();
    for (size_t i = 1; i < keyed.size() && moves > 0; ++i) {
        if (!less(keyed[i], keyed[i - 1])) continue;
        Keyed moved = std::move(keyed[i]);
        size_t at = i;
        for (; at > 0 && moves > 0 && less(moved, keyed[at - 1]); --at, --moves)
            keyed[at] = std::move(keyed[at - 1]);
        keyed[at] = std::move(moved);
    }
    if (moves == 0) std::stable_sort(keyed.begin(), keyed.end(), less);
}
} // namespace

// Each row's key is read once; a stable sort of the keys keeps the date order among equal keys.
template <class Key, class Compare>
void FKTransactionDataSource::sortByKey(Rows& rows, bool ascending, Key key, Compare compare) {
    using K = decltype(key(*rows.front()));
    std::vector<std::pair<K, FKDTransaction::Pointer>> keyed;
    keyed.reserve(rows.size());
    FKDRecord::forEach(rows, [&](FKDTransaction::Pointer& transaction) {
        keyed.emplace_back(key(*transaction), std::move(transaction));
    });
    sortMostlySorted(keyed, [&](const auto& a, const auto& b) {
        int result = compare(a, b);
        return ascending ? result < 0 : result > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        rows[i] = std::move(keyed[i].second);
}

void FKTransactionDataSource::sortRows(Rows& rows) const {
    sortTransactions(rows, _sortIdentifier, _sortAscending, _register);
}

void FKTransactionDataSource::sortTransactions(Rows& rows, const std::string& identifier, bool ascending,
                                               const FKRegister* reg) {
    if (identifier.empty() || rows.empty()) return;
    auto byNumber = [](const auto& a, const auto& b) { return FKDCompareValues(a.first, b.first); };
    if (identifier == "date") {
        // Rows of one day in balance order, so that their running balances follow each other.
        sortByKey(
            rows, ascending, [](const FKDTransaction& t) { return t.dateKey(); },
            [](const auto& a, const auto& b) {
                if (int result = FKDCompareValues(a.first, b.first)) return result;
                return a.second->compareForBalanceOrder(*b.second);
            });
    } else if (identifier == "realAmount") {
        sortByKey(
            rows, ascending, [](const FKDTransaction& t) { return t.realAmount(); }, byNumber);
    } else if (identifier == "balance") {
        sortByKey(
            rows, ascending,
            [reg](const FKDTransaction& t) { return reg ? reg->balanceAmountForTransaction(t) : 0.0; },
            byNumber);
    } else if (identifier == "statusImage") {
        sortByKey(
            rows, ascending, [](const FKDTransaction& t) { return t.status(); }, byNumber);
    } else {
        sortByKey(
            rows, ascending,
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
