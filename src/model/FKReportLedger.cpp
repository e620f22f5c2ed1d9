/*
 * Reads all undeleted splits from the database once, at construction, and groups them by
 * transaction so that a calculation can fetch a transaction's splits without a query. The
 * constructor sorts the rows, lays them end to end in _splits and marks each group's start in
 * _ranges; numberPlaces may then add a direct table from transaction number to place. Places count
 * from 1, so 0 can mean none. Transfer partners are collected separately through
 * addPartnerCandidate, and hasTransferTransaction tries them before it turns to the database.
 * Const methods fill mutable members, so one ledger cannot serve two threads at once.
 */
#include "FKReportLedger.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {
// The constructor reads these columns by position, 0 to 4, so a change of their order must be made
// there too.
constexpr const char* kSplitsText =
    "SELECT transaction_id, amount, category_id, split_class_id, transfer_uid IS NOT NULL FROM splits "
    "WHERE deleted = 0";
constexpr const char* kLiveText = "SELECT uid FROM transactions WHERE deleted = 0";
// The places by number take up to a million entries, more only for as many transactions with splits;
// beyond, as with numbers far apart, they are found by search.
constexpr uint64_t kMostNumbered = 1 << 20;
// With 1,000 transactions that have splits, the table is made while their numbers span less than
// 1,048,576 + 64,000 = 1,112,576.
constexpr uint64_t kMostNumberedPerRange = 64;

// The numbers of the records of the identifiers in one column, each record found once.
template <class R> class References {
public:
    explicit References(FKReportRecordIndex<R>& index) : _index(index) {}
    uint32_t at(const ZuSqliteStatement& statement, int column) {
        int64_t identifier = statement.int64Value(column);
        if (!identifier) return 0;
        auto [found, added] = _numbers.try_emplace(identifier);
        // If find() gives null, numberOf() returns 0, and that result is remembered too.
        if (added) found->second = _index.numberOf(R::find(identifier));
        return found->second;
    }

private:
    FKReportRecordIndex<R>& _index;
    std::unordered_map<int64_t, uint32_t> _numbers;
};
} // namespace

// The table is read in identifier order, which the sort by transaction keeps within each; SQLite's
// own sort took longer than the whole read.
FKReportLedger::FKReportLedger() {
    struct Read {
        int64_t transaction;
        Split split;
        bool transfer;
    };
    std::vector<Read> read;
    auto splits = ZuSqlite::defaultDatabase()->createStatement(kSplitsText);
    References<FKDCategory> categories(_categories);
    References<FKDClass> classes(_classes);
    while (splits->step()) {
        read.push_back({splits->int64Value(0),
                        {splits->doubleValue(1), categories.at(*splits, 2), classes.at(*splits, 3)},
                        splits->boolValue(4)});
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const Read& a, const Read& b) { return a.transaction < b.transaction; });
    _splits.reserve(read.size());
    for (const auto& [transaction, split, transfer] : read) {
        // Equal transactions are adjacent after the sort, so a new number opens a new range:
        // splits of 5, 5 and 9 give ranges that begin at 0 and 2.
        if (_ranges.empty() || _ranges.back().transaction != transaction)
            _ranges.push_back({transaction, static_cast<uint32_t>(_splits.size()), false});
        _splits.push_back(split);
        _ranges.back().transferSource = _ranges.back().transferSource || transfer;
    }
    numberPlaces();
}

void FKReportLedger::numberPlaces() {
    if (_ranges.empty()) return;
    // In unsigned numbers, which a file's numbers of any size cannot overflow.
    auto offset = [first = _ranges.front().transaction](int64_t number) {
        return static_cast<uint64_t>(number) - static_cast<uint64_t>(first);
    };
    uint64_t span = offset(_ranges.back().transaction);
    if (span >= kMostNumbered + kMostNumberedPerRange * _ranges.size()) return;
    _firstNumbered = _ranges.front().transaction;
    // Ranges for 10, 12 and 14 have a span of 4 and give five entries: 1, 0, 2, 0, 3.
    _placeByNumber.assign(static_cast<size_t>(span + 1), 0);
    for (size_t i = 0; i < _ranges.size(); ++i)
        _placeByNumber[static_cast<size_t>(offset(_ranges[i].transaction))] = static_cast<uint32_t>(i + 1);
}

uint64_t FKReportLedger::uidKey(std::span<const uint8_t> uid) {
    if (uid.size() != 8)
        return uid.empty() ? 0
                           : std::hash<std::string_view>()(
                                 std::string_view(reinterpret_cast<const char*>(uid.data()), uid.size()));
    uint64_t key = 0;
    // The first byte ends up highest: six zero bytes, then 1 and 2, give 1 * 256 + 2 = 258.
    for (uint8_t byte : uid)
        key = key << 8 | byte;
    return key;
}

// A partner lies in one of the accounts and links back to its source, itself or through a split.
void FKReportLedger::addPartnerCandidate(int64_t transaction, uint64_t uid, bool hasTransferUid) {
    uint32_t place = hasTransferUid ? 0 : splitPlaceOf(transaction);
    if (hasTransferUid || (place && _ranges[place - 1].transferSource)) _linkedTransactions.insert(uid);
}

FKReportLedger::UidSet FKReportLedger::readUids(const char* select) {
    UidSet uids;
    auto statement = ZuSqlite::defaultDatabase()->createStatement(select);
    while (statement->step())
        if (auto uid = statement->dataValue(0)) uids.insert(uidKey(*uid));
    return uids;
}

std::span<const FKReportLedger::Split> FKReportLedger::unsavedSplitsOf(FKDTransaction& transaction) const {
    // The numbers come from the same indexes as those of the stored splits, so a caller resolves
    // both through category() and splitClass().
    _unsavedSplits.clear();
    for (const auto& split : transaction.splits())
        _unsavedSplits.push_back({split->amount(), _categories.numberOf(split->category()),
                                  _classes.numberOf(split->splitClass())});
    return _unsavedSplits;
}

uint32_t FKReportLedger::splitPlaceOf(int64_t transaction) const {
    if (!_placeByNumber.empty()) {
        if (transaction < _firstNumbered) return 0;
        uint64_t index = static_cast<uint64_t>(transaction) - static_cast<uint64_t>(_firstNumbered);
        return index < _placeByNumber.size() ? _placeByNumber[index] : 0;
    }
    // Relies on _ranges being sorted by transaction; the place is the position plus 1, as in the
    // table.
    auto found = std::lower_bound(_ranges.begin(), _ranges.end(), transaction,
                                  [](const SplitRange& range, int64_t id) { return range.transaction < id; });
    if (found == _ranges.end() || found->transaction != transaction) return 0;
    return static_cast<uint32_t>(found - _ranges.begin()) + 1;
}

bool FKReportLedger::hasTransferTransaction(uint64_t uid) const {
    if (!uid) return false;
    if (_linkedTransactions.count(uid)) return true;
    // Read on the first miss and kept, so transactions stored or deleted after that do not change
    // the answer.
    if (!_liveTransactions) _liveTransactions = readUids(kLiveText);
    return _liveTransactions->count(uid) > 0;
}
