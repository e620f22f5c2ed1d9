#include "FKRegisterRows.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKRegisterNames.h"
#include "InternalInconsistencyException.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace {
uint64_t leadingBytes(std::span<const uint8_t> uid) {
    uint64_t lead = 0;
    for (size_t i = 0; i < sizeof lead; ++i)
        lead = lead << 8 | (i < uid.size() ? uid[i] : 0);
    return lead;
}

// Gives the memory back.
template <class T> void release(std::vector<T>& list) {
    std::vector<T>().swap(list);
}
} // namespace

void FKRegisterRows::read(const FKDAccount& account, FKRegisterNames& names) {
    const auto& records = const_cast<FKDAccount&>(account).transactionRecords();
    auto formerIdentifiers = indexedIdentifiers();
    _rows.clear();
    _rows.reserve(records.size());
    _readByIdentifier = true;
    FKDRecord::forEach(records, [&](const std::shared_ptr<FKDRecord>& record) {
        auto& transaction = static_cast<const FKDTransaction&>(*record);
        if (transaction.kind() != FKDTransaction::kKindRegister ||
            transaction.status() == FKDTransaction::kStatusVoid)
            return;
        _rows.push_back(rowOf(transaction, names, static_cast<uint32_t>(_rows.size())));
        if (_rows.size() > 1 && _rows.back().identifier < _rows.end()[-2].identifier)
            _readByIdentifier = false;
    });
    layOutInFormerOrder(formerIdentifiers);
    _indexed = 0;
    _renumbered.clear();
    _readOrder = true;
    _keysChanged = true;
    _orderPending = false;
    _dropped = false;
    _summed = 0;
    _runningSummed = false;
    release(_formerRows);
}

FKRegisterRows::Row FKRegisterRows::rowOf(const FKDTransaction& transaction, FKRegisterNames& names,
                                          uint32_t order) {
    auto uid = transaction.uidBytes();
    auto type = transaction.typeRecord();
    double amount = type && type->debitType() ? -transaction.amount() : transaction.amount();
    int status = transaction.status();
    auto cents = FKRegisterSum::wholeCents(amount);
    Row row{};
    row.date = transaction.dateKey();
    row.uidLead = leadingBytes(uid);
    row.transaction = &transaction;
    row.identifier = transaction.identifier();
    if (cents)
        row.cents = *cents;
    else
        row.amount = amount;
    row.name = names.idOf(transaction, type);
    row.order = order;
    row.wholeCents = cents.has_value();
    row.hasUid = !uid.empty();
    row.cleared = status == FKDTransaction::kStatusCleared || status == FKDTransaction::kStatusReconciled;
    return row;
}

// A uid longer than eight bytes is told by its leading bytes alone; the sort reads the rest.
bool FKRegisterRows::sameKeys(const Row& a, const Row& b) {
    return a.date == b.date && a.name == b.name && a.uidLead == b.uidLead && a.hasUid == b.hasUid;
}

void FKRegisterRows::update(const FKDTransaction& transaction, bool counts, FKRegisterNames& names) {
    settleOrder();
    Row* row = find(transaction);
    if (!counts) {
        if (row) row->gone = _dropped = true;
        return;
    }
    if (!row) row = foundAnywhere(transaction);
    Row fresh = rowOf(transaction, names, row ? row->order : 0);
    if (!row) {
        _rows.push_back(fresh);
        _keysChanged = true;
        _readOrder = false;
        return;
    }
    _keysChanged = _keysChanged || !sameKeys(*row, fresh) || transaction.uidBytes().size() > sizeof(uint64_t);
    auto place = static_cast<uint32_t>(row - _rows.data());
    if (fresh.identifier != row->identifier && place >= _indexed) _readByIdentifier = false;
    if (fresh.identifier != row->identifier && place < _indexed) {
        if (_renumbered.empty() || _renumbered.back().first != place) _renumbered.emplace_back(place, 0);
        _renumbered.back().second = fresh.identifier;
        fresh.identifier = row->identifier;
    }
    if (!_runningSummed && place < _summed) _formerRows.emplace_back(place, *row);
    *row = fresh;
}

bool FKRegisterRows::holds(const FKDTransaction& transaction) const {
    return found(transaction) != nullptr;
}

FKRegisterRows::Row* FKRegisterRows::find(const FKDTransaction& transaction) {
    return const_cast<Row*>(found(transaction));
}

const FKRegisterRows::Row* FKRegisterRows::found(const FKDTransaction& transaction) const {
    auto end = _places.begin() + static_cast<std::ptrdiff_t>(_indexed);
    auto below = [&](uint32_t place, int64_t identifier) { return _rows[place].identifier < identifier; };
    for (int64_t identifier : {transaction.identifier(), FKDRecord::kNewRecordMarker})
        for (auto place = std::lower_bound(_places.begin(), end, identifier, below);
             place != end && _rows[*place].identifier == identifier; ++place)
            if (_rows[*place].transaction == &transaction)
                return _rows[*place].gone ? nullptr : &_rows[*place];
    for (size_t i = _indexed; i < _rows.size(); ++i)
        if (_rows[i].transaction == &transaction && !_rows[i].gone) return &_rows[i];
    return nullptr;
}

// A row whose identifier changed otherwise than by its first save (a merge writes rows under others).
FKRegisterRows::Row* FKRegisterRows::foundAnywhere(const FKDTransaction& transaction) {
    auto row = std::find_if(_rows.begin(), _rows.end(),
                            [&](const Row& r) { return r.transaction == &transaction && !r.gone; });
    return row == _rows.end() ? nullptr : &*row;
}

void FKRegisterRows::recompute(double beginningBalance, const std::vector<uint32_t>& ranks) {
    bool renumbered = !_renumbered.empty();
    applyRenumbering();
    if (_dropped) {
        std::erase_if(_rows, [](const Row& row) { return row.gone; });
        _readOrder = false;
    }
    if (_dropped || renumbered || _indexed != _rows.size()) index();
    _ranks = &ranks;
    _orderPending = _orderPending || _keysChanged;
    _keysChanged = _dropped = false;
    // The amounts add up exactly, whole cents as integers and the rest in 38 digits, so in any order.
    sum(beginningBalance);
    if (!_runningAsked) {
        release(_runningCents);
        release(_runningDecimalSince);
        release(_runningDecimals);
    }
    release(_formerRows);
    _runningSummed = _runningAsked = false;
}

void FKRegisterRows::sum(double beginningBalance) {
    _decimals.clear();
    FKRegisterSum balance(beginningBalance, _decimals);
    FKRegisterSum cleared(beginningBalance, _decimals);
    for (const Row& row : _rows) {
        balance.add(row.value(), row.centsIfWhole());
        if (row.cleared) cleared.add(row.value(), row.centsIfWhole());
    }
    _balance = balance.mark();
    _cleared = cleared.mark();
    _summed = _rows.size();
    _beginningBalance = beginningBalance;
}

void FKRegisterRows::settleOrder() const {
    if (!_orderPending) return;
    _orderPending = false;
    const auto& ranks = *_ranks;
    auto before = [&](const Row& a, const Row& b) {
        if (a.date != b.date) return a.date < b.date;
        if (a.name != b.name && ranks[a.name] != ranks[b.name]) return ranks[a.name] < ranks[b.name];
        return uidOrder(a, b);
    };
    // The rows after a long sorted run are sorted and merged into it; else all are sorted.
    auto sortedEnd = std::is_sorted_until(_rows.begin(), _rows.end(), before);
    if (sortedEnd == _rows.end()) return;
    if (sortedEnd - _rows.begin() < _rows.end() - sortedEnd) {
        std::sort(_rows.begin(), _rows.end(), before);
    } else {
        std::sort(sortedEnd, _rows.end(), before);
        mergeTail(static_cast<size_t>(sortedEnd - _rows.begin()), before);
    }
    index();
}

// Indexed rows take the identifiers they were saved under; the index is made again after.
void FKRegisterRows::applyRenumbering() {
    for (auto [place, identifier] : _renumbered)
        _rows[place].identifier = identifier;
    if (!_renumbered.empty()) _readByIdentifier = false;
    _renumbered.clear();
}

// The same sums as the recomputation's, row by row, over each row as it was then.
void FKRegisterRows::sumRunning() const {
    if (_runningSummed) return;
    std::stable_sort(_formerRows.begin(), _formerRows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto former = _formerRows.begin();
    _runningDecimals.clear();
    FKRegisterSum balance(_beginningBalance, _runningDecimals);
    _runningCents.resize(_summed);
    _runningDecimalSince.clear();
    uint32_t decimal = 0;
    for (uint32_t i = 0; i < _summed; ++i) {
        const Row* row = &_rows[i];
        if (former != _formerRows.end() && former->first == i) row = &former->second;
        while (former != _formerRows.end() && former->first == i)
            ++former;
        balance.add(row->value(), row->centsIfWhole());
        auto mark = balance.mark();
        _runningCents[i] = mark.cents;
        if (mark.decimal != decimal) _runningDecimalSince.emplace_back(i, decimal = mark.decimal);
    }
    release(_formerRows);
    _runningSummed = true;
}

// After a bulk change most rows keep their keys: laid out in the order of the last recomputation, they
// are sorted already, or need only the new ones sorted in. The index of that recomputation gives each
// row read again its former place; the list read is by identifier, mostly, as the index is.
// `formerIdentifiers` are those of the indexed rows, in the index's order.
void FKRegisterRows::layOutInFormerOrder(const std::vector<int64_t>& formerIdentifiers) {
    constexpr uint32_t kNone = UINT32_MAX;
    if (_indexed == 0) return;
    std::vector<uint32_t> byFormerPlace(_indexed, kNone);
    size_t cursor = 0;
    int64_t last = INT64_MIN;
    for (uint32_t i = 0; i < _rows.size(); ++i) {
        int64_t identifier = _rows[i].identifier;
        if (identifier == FKDRecord::kNewRecordMarker) continue;
        if (identifier < last)
            cursor = static_cast<size_t>(
                std::lower_bound(formerIdentifiers.begin(), formerIdentifiers.end(), identifier) -
                formerIdentifiers.begin());
        last = identifier;
        while (cursor < _indexed && formerIdentifiers[cursor] < identifier)
            ++cursor;
        if (cursor < _indexed && formerIdentifiers[cursor] == identifier) byFormerPlace[_places[cursor]] = i;
    }
    std::vector<uint32_t> source;
    source.reserve(_rows.size());
    std::vector<bool> placed(_rows.size());
    for (uint32_t i : byFormerPlace)
        if (i != kNone && !placed[i]) {
            source.push_back(i);
            placed[i] = true;
        }
    for (uint32_t i = 0; i < _rows.size(); ++i)
        if (!placed[i]) source.push_back(i);
    permute(source);
}

// Merges the sorted rows from `sorted` on into the sorted ones before them, from the back, with room
// for those alone (std::inplace_merge asks for room for all the rows, a fresh list as long as the
// account). Of rows that compare equal, those before `sorted` stay first.
template <class Before> void FKRegisterRows::mergeTail(size_t sorted, Before before) const {
    std::vector<Row> tail(_rows.begin() + static_cast<std::ptrdiff_t>(sorted), _rows.end());
    size_t kept = sorted, taken = tail.size(), out = _rows.size();
    while (taken > 0) {
        if (kept > 0 && before(tail[taken - 1], _rows[kept - 1]))
            _rows[--out] = _rows[--kept];
        else
            _rows[--out] = tail[--taken];
    }
}

// Row i takes the row at source[i]; each cycle of that permutation is walked once.
void FKRegisterRows::permute(std::vector<uint32_t>& source) {
    for (uint32_t start = 0; start < source.size(); ++start) {
        if (source[start] == start) continue;
        Row first = _rows[start];
        uint32_t at = start;
        while (source[at] != start) {
            uint32_t from = source[at];
            _rows[at] = _rows[from];
            source[at] = at;
            at = from;
        }
        _rows[at] = first;
        source[at] = at;
    }
}

// The uids' byte order, a missing uid first. Their leading bytes, read with the row, mostly decide
// it: the records themselves lie all over memory.
bool FKRegisterRows::uidOrder(const Row& a, const Row& b) {
    if (a.hasUid != b.hasUid) return b.hasUid;
    if (a.uidLead != b.uidLead) return a.uidLead < b.uidLead;
    auto x = a.transaction->uidBytes(), y = b.transaction->uidBytes();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

// The list read is by identifier, mostly: then the places are in its order. Else the keys are laid out
// beside the places to be sorted, as the rows lie in balance order.
void FKRegisterRows::index() const {
    _places.resize(_rows.size());
    _indexed = _rows.size();
    if (_readOrder && _readByIdentifier) {
        for (uint32_t i = 0; i < _rows.size(); ++i)
            _places[_rows[i].order] = i;
        return;
    }
    std::vector<std::pair<int64_t, uint32_t>> keyed(_rows.size());
    for (uint32_t i = 0; i < _rows.size(); ++i)
        keyed[_readOrder ? _rows[i].order : i] = {_rows[i].identifier, i};
    if (!std::is_sorted(keyed.begin(), keyed.end())) std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i)
        _places[i] = keyed[i].second;
}

// The identifiers of the indexed rows in the index's order. The rows are read one after another: read
// in the index's order, or as each row read again replaces one, they would wait for memory.
std::vector<int64_t> FKRegisterRows::indexedIdentifiers() const {
    std::vector<uint32_t> positions(_indexed);
    for (uint32_t i = 0; i < _indexed; ++i)
        positions[_places[i]] = i;
    std::vector<int64_t> identifiers(_indexed);
    for (size_t i = 0; i < _indexed; ++i)
        identifiers[positions[i]] = _rows[i].identifier;
    return identifiers;
}

std::optional<FKDecimal> FKRegisterRows::runningBalance(const FKDTransaction& transaction) const {
    // Found before the order is made: the register asks every account until one holds the row.
    const Row* row = found(transaction);
    if (!row) return std::nullopt;
    if (_orderPending) {
        settleOrder();
        row = found(transaction);
    }
    auto place = static_cast<size_t>(row - _rows.data());
    if (place >= _summed) return std::nullopt; // added since
    return runningBalanceAt(place);
}

FKDecimal FKRegisterRows::runningBalanceAt(size_t place) const {
    settleOrder();
    assertThat(place < _summed && !_rows[place].gone, "a running balance of a row counted");
    _runningAsked = true;
    sumRunning();
    auto since = std::upper_bound(_runningDecimalSince.begin(), _runningDecimalSince.end(), place,
                                  [](size_t p, const auto& entry) { return p < entry.first; });
    uint32_t decimal = since == _runningDecimalSince.begin() ? 0 : std::prev(since)->second;
    return FKRegisterSum::value({_runningCents[place], decimal}, _runningDecimals);
}

std::vector<const FKDTransaction*> FKRegisterRows::transactions() const {
    settleOrder();
    std::vector<const FKDTransaction*> result;
    result.reserve(_summed);
    for (size_t i = 0; i < _summed; ++i)
        if (!_rows[i].gone) result.push_back(_rows[i].transaction);
    return result;
}
