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
constexpr const char* kSplitsText =
    "SELECT transaction_id, amount, category_id, split_class_id, transfer_uid IS NOT NULL FROM splits "
    "WHERE deleted = 0 ORDER BY transaction_id, identifier";
constexpr const char* kLiveText = "SELECT uid FROM transactions WHERE deleted = 0";

// The records of the identifiers in one column, each found once.
template <class R> class References {
public:
    std::shared_ptr<R> at(const ZuSqliteStatement& statement, int index) {
        int64_t identifier = statement.int64Value(index);
        if (!identifier) return nullptr;
        auto [found, added] = _records.try_emplace(identifier);
        if (added) found->second = R::find(identifier);
        return found->second;
    }

private:
    std::unordered_map<int64_t, std::shared_ptr<R>> _records;
};
} // namespace

FKReportLedger::FKReportLedger() {
    auto splits = ZuSqlite::defaultDatabase()->createStatement(kSplitsText);
    References<FKDCategory> categories;
    References<FKDClass> classes;
    while (splits->step()) {
        int64_t transaction = splits->int64Value(0);
        if (_ranges.empty() || _ranges.back().transaction != transaction)
            _ranges.push_back({transaction, _splits.size(), _splits.size()});
        _splits.push_back({splits->doubleValue(1), categories.at(*splits, 2), classes.at(*splits, 3)});
        _ranges.back().end = _splits.size();
        if (splits->boolValue(4)) _splitTransferSources.insert(transaction);
    }
}

uint64_t FKReportLedger::uidKey(std::span<const uint8_t> uid) {
    if (uid.size() != 8)
        return uid.empty() ? 0
                           : std::hash<std::string_view>()(
                                 std::string_view(reinterpret_cast<const char*>(uid.data()), uid.size()));
    uint64_t key = 0;
    for (uint8_t byte : uid)
        key = key << 8 | byte;
    return key;
}

// A partner lies in one of the accounts and links back to its source, itself or through a split.
void FKReportLedger::addPartnerCandidate(int64_t transaction, uint64_t uid, bool hasTransferUid) {
    if (hasTransferUid || (!_splitTransferSources.empty() && _splitTransferSources.count(transaction)))
        _linkedTransactions.insert(uid);
}

FKReportLedger::UidSet FKReportLedger::readUids(const char* select) {
    UidSet uids;
    auto statement = ZuSqlite::defaultDatabase()->createStatement(select);
    while (statement->step())
        if (auto uid = statement->dataValue(0)) uids.insert(uidKey(*uid));
    return uids;
}

std::span<const FKReportLedger::Split> FKReportLedger::unsavedSplitsOf(FKDTransaction& transaction) const {
    _unsavedSplits.clear();
    for (const auto& split : transaction.splits())
        _unsavedSplits.push_back({split->amount(), split->category(), split->splitClass()});
    return _unsavedSplits;
}

uint32_t FKReportLedger::splitPlaceOf(int64_t transaction) const {
    auto found = std::lower_bound(_ranges.begin(), _ranges.end(), transaction,
                                  [](const SplitRange& range, int64_t id) { return range.transaction < id; });
    if (found == _ranges.end() || found->transaction != transaction) return 0;
    return static_cast<uint32_t>(found - _ranges.begin()) + 1;
}

bool FKReportLedger::hasTransferTransaction(uint64_t uid) const {
    if (!uid) return false;
    if (_linkedTransactions.count(uid)) return true;
    if (!_liveTransactions) _liveTransactions = readUids(kLiveText);
    return _liveTransactions->count(uid) > 0;
}
