#include "FKReportCache.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKReportLedger.h"
#include "PVDateRange.h"
#include "ZuSqlite.h"

namespace {
// Past this many changed records reading everything again costs less than looking each one up.
constexpr size_t kMostChanged = 4096;
} // namespace

bool FKReportCache::Row::counts(const PVDateRange& range) const {
    return counted && date && range.isInRange(*date);
}

FKReportCache::Row FKReportCache::rowOf(const std::shared_ptr<FKDTransaction>& transaction) {
    const FKDTransaction& t = *transaction;
    return {transaction,
            t.date(),
            t.category(),
            t.transactionClass(),
            FKReportLedger::uidKey(t.uid()),
            FKReportLedger::uidKey(t.transferUid()),
            t.realAmount(),
            t.identifier(),
            t.kind() == FKDTransaction::kKindRegister && !t.isVoid(),
            t.isDebitType(),
            t.newRecord()};
}

const std::vector<FKReportCache::Row>& FKReportCache::rowsOf(FKDAccount& account) {
    followDefaultDatabase();
    if (_forgetAll) {
        _accounts.clear();
        _changed.clear();
        _forgetAll = false;
    }
    AccountRows& cached = _accounts[account.identifier()];
    if (cached.account.lock().get() != &account)
        cached = {std::static_pointer_cast<FKDAccount>(account.shared_from_this()), {}};
    const auto& records = account.transactionRecords();
    auto& rows = cached.rows;
    if (rows.empty()) {
        // Read whole, with the records fetched ahead.
        rows.reserve(records.size());
        FKDRecord::forEach(records, [&](const std::shared_ptr<FKDRecord>& record) {
            _changed.erase(record.get());
            rows.push_back(rowOf(std::static_pointer_cast<FKDTransaction>(record)));
        });
        return rows;
    }
    rows.resize(records.size(), Row{});
    for (size_t i = 0; i < records.size(); ++i) {
        // Notifications name a record by its FKDRecord address.
        const FKDRecord* record = records[i].get();
        const Row& row = rows[i];
        bool current = static_cast<const FKDRecord*>(row.transaction.get()) == record && !row.unsaved &&
                       (_changed.empty() || !_changed.count(record));
        if (current) continue;
        _changed.erase(record);
        rows[i] = rowOf(std::static_pointer_cast<FKDTransaction>(records[i]));
    }
    return rows;
}

void FKReportCache::followDefaultDatabase() {
    auto database = ZuSqlite::defaultDatabase();
    if (database == _database.lock()) return;
    _observers.clear();
    _database = database;
    _forgetAll = true;
    if (database) observe();
}

void FKReportCache::observe() {
    auto recordChanged = [this](const Notification& n) {
        if (n.object == FKDTransaction::classObject() || n.name == ZuResetNotification)
            forgetAll();
        else
            changed(n.object);
    };
    _observers.push_back(FKDTransaction::notificationCenter().addObserver("", nullptr, recordChanged));
    _observers.push_back(FKDTransaction::propertyCenter().addObserver(
        "", nullptr, [this](const Notification& n) { changed(n.object); }));
    // A type's debit flag signs the amounts of its transactions.
    _observers.push_back(FKDTransactionType::propertyCenter().addObserver(
        "", nullptr, [this](const Notification&) { forgetAll(); }));
}

void FKReportCache::changed(const void* record) {
    if (_forgetAll) return;
    _changed.insert(record);
    if (_changed.size() > kMostChanged) forgetAll();
}

void FKReportCache::forgetAll() {
    _forgetAll = true;
}
