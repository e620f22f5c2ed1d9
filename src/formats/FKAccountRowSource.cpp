/*
 * Streams an account's register transactions into export records with two statements read side by
 * side: one over the account's transactions, one over all splits, both rising by transaction
 * identifier, so that a single forward pass pairs them. For each wanted row NextTransaction
 * gathers the splits, checks that the date and the amounts fit the record, and only then fills it.
 * Uids, types and converted dates are kept in maps, so a repeated reference costs no second
 * look-up. Nothing rewinds the statements, so one source serves one export.
 */
#include "FKAccountRowSource.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FormatText.h"
#include "RecordConversions.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <bit>

namespace {
// The values are positions in the SELECT below, counted from 0; a column added or moved there must
// be added or moved here too.
enum TransactionColumn : int {
    kIdentifier,
    kKind,
    kDate,
    kAmount,
    kSpecific,
    kStatus,
    kPendingReconcile,
    kPayeeName,
    kMemo,
    kCategory,
    kClass,
    kType,
};
// The columns of the account's transaction records, in the order of its transaction list.
const char* const kTransactionsText = "SELECT identifier, kind, date, amount, specific, status, "
                                      "pending_reconcile, payee_name, memo, category_id, "
                                      "transaction_class_id, type_id FROM transactions WHERE account_id = ?1 "
                                      "AND deleted = 0 ORDER BY identifier";

enum SplitColumn : int {
    kSplitTransaction,
    kSplitIndex,
    kSplitAmount,
    kSplitMemo,
    kSplitCategory,
    kSplitClass
};
// Every split of the file by transaction, each transaction's in the order of its splits list. Those of
// other transactions are passed by: a scan of the splits table costs less than finding the account's
// transactions for each split.
const char* const kSplitsText =
    "SELECT transaction_id, split_index, amount, memo, category_id, split_class_id "
    "FROM splits WHERE deleted = 0 ORDER BY transaction_id, identifier";

std::string_view TextOf(const ZuSqliteStatement& statement, int column) {
    return statement.textView(column).value_or("");
}

// The uid of the record a reference resolves to; none for no reference or a missing row.
template <class Record> CUID UidOf(int64_t identifier) {
    CUID uid{};
    if (identifier == 0) return uid;
    if (auto record = Record::find(identifier)) UID_CopyFromData(uid, record->uid());
    return uid;
}

std::unique_ptr<ZuSqliteStatement> SelectTransactions(int64_t account) {
    auto statement = ZuSqlite::defaultDatabase()->createStatement(kTransactionsText);
    statement->bindInt64(account, 1);
    return statement;
}
} // namespace

// _splitRows must stay declared before _splitRowWaits: members are initialised in the order of the
// class, and the step here already puts the split statement on its first row.
FKAccountRowSource::FKAccountRowSource(const FKDAccount& account, std::optional<PVDateRange> range,
                                       std::optional<std::string>& failure)
    : _transactions(SelectTransactions(account.identifier())),
      _splitRows(ZuSqlite::defaultDatabase()->createStatement(kSplitsText)),
      _splitRowWaits(_splitRows->step()), _range(range), _typeIndex(account.typeIndex()), _failure(failure) {}

FKAccountRowSource::~FKAccountRowSource() = default;

// Answers 1 with a filled record, 0 at the end, and -1 with _failure set. Unwanted rows are passed
// over inside the loop, so the kind is the register one whatever the rows hold.
int FKAccountRowSource::NextTransaction(TRecord& record, int& kind) {
    kind = FKDTransaction::kKindRegister;
    while (_transactions->step()) {
        if (!Wanted()) continue;
        ReadSplits(_transactions->int64Value(kIdentifier));
        // Must come before Fill, which dereferences PalmDate's answer without asking. A
        // transaction with no date passes, and Fill then leaves record.date as the caller gave it.
        if (auto date = _transactions->dateValue(kDate);
            date && !PalmDate(date->timeIntervalSinceReferenceDate())) {
            _failure = UnfitDateText(*date, TextOf(*_transactions, kPayeeName),
                                     _transactions->int64Value(kIdentifier));
            return -1;
        }
        // Needs this transaction's splits already read, since the unfit amount may be a split's.
        if (auto amount = UnfitAmount()) {
            _failure = UnfitAmountText(_transactions->dateValue(kDate), TextOf(*_transactions, kPayeeName),
                                       _transactions->int64Value(kIdentifier), *amount);
            return -1;
        }
        Fill(record);
        return 1;
    }
    return 0;
}

// Templates are no register transactions; a range takes dated ones only.
bool FKAccountRowSource::Wanted() const {
    if (_transactions->intValue(kKind) != FKDTransaction::kKindRegister) return false;
    if (!_range) return true;
    auto date = _transactions->dateValue(kDate);
    return date && _range->isInRange(*date);
}

// The splits come by transaction as the transactions do; those of transactions left out, or of other
// accounts, are passed by.
void FKAccountRowSource::ReadSplits(int64_t transaction) {
    // Both loops only step forward, so calls must come with rising identifiers. With split rows
    // for transactions 4, 4, 7 and 9 and calls for 4 and 9, the first call takes two rows and
    // stops on 7; the second steps past 7 and takes one. A transaction without splits gets an
    // empty list and leaves the next higher row waiting.
    _splits.clear();
    while (_splitRowWaits && _splitRows->int64Value(kSplitTransaction) < transaction)
        _splitRowWaits = _splitRows->step();
    while (_splitRowWaits && _splitRows->int64Value(kSplitTransaction) == transaction) {
        // The memo is copied into a string because the statement moves on before Fill uses it.
        _splits.push_back({_splitRows->intValue(kSplitIndex), _splitRows->doubleValue(kSplitAmount),
                           _splitRows->int64Value(kSplitCategory), _splitRows->int64Value(kSplitClass),
                           std::string(TextOf(*_splitRows, kSplitMemo))});
        _splitRowWaits = _splitRows->step();
    }
}

// Gives the first amount that does not fit, the transaction's own before those of its splits, so
// that the failure text can name it.
std::optional<double> FKAccountRowSource::UnfitAmount() const {
    double amount = _transactions->doubleValue(kAmount);
    if (!FitsRecord(amount)) return amount;
    for (const Split& split : _splits)
        if (!FitsRecord(split.amount)) return split.amount;
    return std::nullopt;
}

// As CopyTo fills a record from the transaction's record.
void FKAccountRowSource::Fill(TRecord& record) {
    const ZuSqliteStatement& row = *_transactions;
    if (auto date = row.dateValue(kDate)) record.date = *PalmDate(date->timeIntervalSinceReferenceDate());
    record.amount = AmountAsValue64(row.doubleValue(kAmount));
    // The reference stays good during the look-ups below: they add to other maps, and an
    // unordered_map keeps its elements in place when it grows.
    const Type& type = TypeOf(row.int64Value(kType));
    if (type.checkType)
        record.checkNumber = FKDAccount::checkNumberValue(std::string(TextOf(row, kSpecific)));
    record.category = CategoryUid(row.int64Value(kCategory));
    record.transactionClass = ClassUid(row.int64Value(kClass));
    record.type = type.uid;
    record.flags = RecordFlags(row.intValue(kStatus), row.boolValue(kPendingReconcile));
    CopyText(record.payee, TextOf(row, kPayeeName), kPayeeChars);
    CopyText(record.memo, TextOf(row, kMemo), kMemoChars);
    for (const Split& split : _splits) {
        // Placed by the stored split index, not by the position in _splits.
        SplitItem& item = SplitItemAt(record, split.index);
        item.category = CategoryUid(split.category);
        item.splitClass = ClassUid(split.splitClass);
        item.amount = AmountAsValue64(split.amount);
        CopyText(item.memo, split.memo, kMemoChars);
    }
}

std::optional<uint32_t> FKAccountRowSource::PalmDate(double date) {
    // A date the record cannot hold is kept as nullopt, so `added`, not the value, tells a new
    // entry. The check in NextTransaction and the use in Fill share one conversion.
    auto [entry, added] = _dates.try_emplace(std::bit_cast<uint64_t>(date));
    if (added) entry->second = RecordDate(Date(date));
    return entry->second;
}

const CUID& FKAccountRowSource::CategoryUid(int64_t identifier) {
    // The new entry starts blank and is filled at once. Identifier 0 and a missing row leave it
    // blank, and that answer is remembered as well.
    auto [entry, added] = _categories.try_emplace(identifier);
    if (added) entry->second = UidOf<FKDCategory>(identifier);
    return entry->second;
}

const CUID& FKAccountRowSource::ClassUid(int64_t identifier) {
    auto [entry, added] = _classes.try_emplace(identifier);
    if (added) entry->second = UidOf<FKDClass>(identifier);
    return entry->second;
}

const FKAccountRowSource::Type& FKAccountRowSource::TypeOf(int64_t identifier) {
    auto [entry, added] = _types.try_emplace(identifier);
    if (added) {
        // No type, or one whose row is missing, gives false here, so Fill sets no check number for
        // it.
        auto type = identifier == 0 ? nullptr : FKDTransactionType::find(identifier);
        entry->second = {UidOf<FKDTransactionType>(identifier), type && type->checkType()};
    }
    return entry->second;
}
