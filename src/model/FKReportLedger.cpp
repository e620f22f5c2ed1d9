#include "FKReportLedger.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

namespace {
constexpr const char* kSplitsText =
    "SELECT transaction_id, amount, category_id, split_class_id, transfer_uid IS NOT NULL FROM splits "
    "WHERE deleted = 0 ORDER BY identifier";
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

std::string uidKey(const Value::Data& uid) {
    return std::string(uid.begin(), uid.end());
}
} // namespace

FKReportLedger::FKReportLedger() {
    auto splits = ZuSqlite::defaultDatabase()->createStatement(kSplitsText);
    References<FKDCategory> categories;
    References<FKDClass> classes;
    std::unordered_set<int64_t> splitTransferSources;
    while (splits->step()) {
        _splits[splits->int64Value(0)].push_back(
            {splits->doubleValue(1), categories.at(*splits, 2), classes.at(*splits, 3)});
        if (splits->boolValue(4)) splitTransferSources.insert(splits->int64Value(0));
    }
    // A partner lies in one of the accounts and links back to its source, itself or through a split.
    for (const auto& account : FKDAccount::accounts())
        for (const auto& transaction : account->transactions())
            if (!transaction->transferUid().empty() || splitTransferSources.count(transaction->identifier()))
                _linkedTransactions.insert(uidKey(transaction->uid()));
}

FKReportLedger::UidSet FKReportLedger::readUids(const char* select) {
    UidSet uids;
    auto statement = ZuSqlite::defaultDatabase()->createStatement(select);
    while (statement->step())
        if (auto uid = statement->dataValue(0)) uids.insert(uidKey(*uid));
    return uids;
}

const std::vector<FKReportLedger::Split>& FKReportLedger::splitsOf(FKDTransaction& transaction) const {
    static const std::vector<Split> kNone;
    if (transaction.newRecord()) {
        _unsavedSplits.clear();
        for (const auto& split : transaction.splits())
            _unsavedSplits.push_back({split->amount(), split->category(), split->splitClass()});
        return _unsavedSplits;
    }
    auto found = _splits.find(transaction.identifier());
    return found == _splits.end() ? kNone : found->second;
}

bool FKReportLedger::hasTransferTransaction(const Value::Data& uid) const {
    if (uid.empty()) return false;
    std::string key = uidKey(uid);
    if (_linkedTransactions.count(key)) return true;
    if (!_liveTransactions) _liveTransactions = readUids(kLiveText);
    return _liveTransactions->count(key) > 0;
}
