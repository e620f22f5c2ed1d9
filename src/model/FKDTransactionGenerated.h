#pragma once

#include "FKDRecordClass.h"

class FKDAccount;
class FKDCategory;
class FKDClass;
class FKDCurrency;
class FKDSplit;
class FKDTransaction;
class FKDTransactionType;

// The persistence of the transactions table; a transaction belongs to its account's transactions
// and holds its splits.
class FKDTransactionGenerated : public FKDRecordClass<FKDTransaction> {
public:
    static constexpr const char* kEntityName = "Transaction";
    enum Column : int {
        kIdentifier,
        kUid,
        kPalmRecordId,
        kAmount,
        kMemo,
        kPayeeName,
        kDate,
        kSpecific,
        kPendingReconcile,
        kStatus,
        kBaseAmount,
        kAccepted,
        kKind,
        kSplitTransfer,
        kSplitTransferIndex,
        kTransferUid,
        kFitId,
        kPayeeLookupItemUid,
        kMatchUid,
        kTransactionClass,
        kCategory,
        kOriginalCurrency,
        kType,
        kDeleted,
        kModified,
        kAccount,
    };
    static const FKDEntityDescription& entityDescription();

    static List transactions() { return findAll(); }
    static List transactionsWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Uid, Value::Data, kUid)
    FKD_FINDERS(AccountId, int64_t, kAccount)

    FKD_DATA(uid, Uid, kUid)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)
    FKD_REAL(amount, Amount, kAmount)
    FKD_TEXT(memo, Memo, kMemo)
    FKD_TEXT(payeeName, PayeeName, kPayeeName)
    FKD_DATE(date, Date, kDate)
    FKD_TEXT(specific, Specific, kSpecific)
    FKD_FLAG(pendingReconcile, PendingReconcile, kPendingReconcile)
    FKD_INTEGER(status, Status, kStatus)
    FKD_REAL(baseAmount, BaseAmount, kBaseAmount)
    FKD_INTEGER(accepted, Accepted, kAccepted)
    FKD_INTEGER(kind, Kind, kKind)
    FKD_FLAG(splitTransfer, SplitTransfer, kSplitTransfer)
    FKD_INTEGER(splitTransferIndex, SplitTransferIndex, kSplitTransferIndex)
    FKD_DATA(transferUid, TransferUid, kTransferUid)
    FKD_TEXT(fitId, FitId, kFitId)
    FKD_DATA(payeeLookupItemUid, PayeeLookupItemUid, kPayeeLookupItemUid)
    FKD_DATA(matchUid, MatchUid, kMatchUid)
    FKD_REFERENCE(transactionClass, TransactionClass, FKDClass)
    FKD_REFERENCE(category, Category, FKDCategory)
    FKD_REFERENCE(originalCurrency, OriginalCurrency, FKDCurrency)
    FKD_REFERENCE(type, Type, FKDTransactionType)
    FKD_REFERENCE(account, Account, FKDAccount)

    std::vector<std::shared_ptr<FKDSplit>> splits();
    std::vector<std::shared_ptr<FKDSplit>> splitsWithDeleted();
    void addSplit(const std::shared_ptr<FKDSplit>& split);
    void removeSplit(const std::shared_ptr<FKDSplit>& split);
};
