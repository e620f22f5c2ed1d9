/*
 * Fills the fixed-size records that the exporters read from the model's transactions and splits,
 * and converts dates, amounts and flags between the two forms. CopyTo empties the record, copies
 * the transaction's own fields and then places each split through SplitItemAt. It does not refuse
 * a date or amount that the record cannot hold, so RecordDate and FitsRecord have to be asked
 * before it; UnfitDateText and UnfitAmountText word the refusal.
 */
#include "RecordConversions.h"

#include "FKAmountRange.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FormatText.h"
#include "InternalInconsistencyException.h"
#include "LegacyTime.h"
#include "LocalCalendar.h"

#include <algorithm>
#include <fmt/format.h>

namespace {
template <class Record> CUID UidOf(const std::shared_ptr<Record>& record) {
    CUID uid{};
    if (record) UID_CopyFromData(uid, record->uid());
    return uid;
}

// "The transaction of 2009-03-07 to "Shop" (number 7)", as the export's refusals name it.
std::string TransactionName(const std::optional<Date>& date, std::string_view payee, int64_t identifier) {
    std::string day;
    if (date) {
        auto c = LocalCalendar::components(*date);
        day = fmt::format(" of {:04}-{:02}-{:02}", c.year, c.month, c.day);
    }
    return fmt::format("The transaction{} to \"{}\" (number {})", day, payee, identifier);
}
} // namespace

uint32_t AsPalmDate(Date date) {
    int64_t seconds = LegacyTime::localSecondsSince1904(date);
    // Without the clamp the cast would wrap round: a date before 1904 becomes 0, one past the
    // upper end 4294967295.
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

std::optional<uint32_t> RecordDate(Date date) {
    int64_t seconds = LegacyTime::localSecondsSince1904(date);
    if (seconds < 0 || seconds > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(seconds);
}

Date AsDate(uint32_t palmDate) {
    return LegacyTime::dateFromLocalSecondsSince1904(palmDate);
}

double AmountAsDouble(int64_t hundredths) {
    return static_cast<double>(hundredths) / 100.0;
}

int64_t AmountAsValue64(double amount) {
    // The cast drops the fraction, so half a hundredth is first added away from zero: 12.34
    // becomes 12.345, then 1234.5, then 1234.
    return static_cast<int64_t>((amount > 0.0 ? amount + 0.005 : amount - 0.005) * 100.0);
}

uint8_t RecordFlags(int status, bool pendingReconcile) {
    // Status 2 with a pending reconcile gives 128 + 1 = 129, from which TRecord::Status shifts the
    // 2 back out.
    return static_cast<uint8_t>((status & 3) << 6 | (pendingReconcile ? 1 : 0));
}

bool FitsRecord(double amount) {
    return FKAmountRange::contains(amount);
}

std::string UnfitAmountText(const std::optional<Date>& date, std::string_view payee, int64_t identifier,
                            double amount) {
    return fmt::format("{} cannot be exported: its amount {} does not fit the file's record.",
                       TransactionName(date, payee, identifier), amount);
}

std::string UnfitDateText(Date date, std::string_view payee, int64_t identifier) {
    return fmt::format("{} cannot be exported: the file's record holds dates from 1904-01-01 to 2040-02-06 "
                       "only.",
                       TransactionName(date, payee, identifier));
}

SplitItem& SplitItemAt(TRecord& record, int index) {
    // Checked before anything is written, so a refused index leaves the record as it was.
    assertThat(index >= 0 && index < static_cast<int>(kMaxSplits),
               fmt::format("splitIndex {} out of range", index));
    record.category = kSplitCategoryUID;
    record.splits[index] = SplitItem{};
    return record.splits[index];
}

void CopyTo(FKDTransaction& transaction, TRecord& record) {
    CopyTo(transaction, transaction.splits(), record);
}

void CopyTo(const FKDTransaction& transaction, const std::vector<std::shared_ptr<FKDSplit>>& splits,
            TRecord& record) {
    // The date and check number are set only under a condition below; without this they would keep
    // the previous transaction's values.
    record.Clear();
    if (auto date = transaction.date()) record.date = AsPalmDate(*date);
    record.amount = AmountAsValue64(transaction.amount());
    if (transaction.isCheckType()) record.checkNumber = transaction.checkNumber();
    record.category = UidOf(transaction.category());
    record.transactionClass = UidOf(transaction.transactionClass());
    record.type = UidOf(transaction.type());
    record.flags = RecordFlags(transaction.status(), transaction.pendingReconcile());
    CopyText(record.payee, transaction.payeeName(), kPayeeChars);
    CopyText(record.memo, transaction.memo(), kMemoChars);
    // Has to come after the category is copied: SplitItemAt replaces it with kSplitCategoryUID,
    // while a transaction without splits keeps its own. Of two splits with the same index, the
    // later one stays.
    for (const auto& split : splits)
        CopyTo(*split, SplitItemAt(record, split->splitIndex()));
}

void CopyTo(const FKDSplit& split, SplitItem& item) {
    item = SplitItem{};
    item.category = UidOf(split.category());
    item.splitClass = UidOf(split.splitClass());
    item.amount = AmountAsValue64(split.amount());
    CopyText(item.memo, split.memo(), kMemoChars);
}

TRecord AsTRecord(FKDTransaction& transaction) {
    TRecord record;
    CopyTo(transaction, record);
    return record;
}
