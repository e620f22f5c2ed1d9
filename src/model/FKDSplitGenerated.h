#pragma once

#include "FKDRecordClass.h"

class FKDCategory;
class FKDClass;
class FKDSplit;
class FKDTransaction;

// The persistence of the splits table; a split belongs to its transaction's splits.
class FKDSplitGenerated : public FKDRecordClass<FKDSplit> {
public:
    static constexpr const char* kEntityName = "Split";
    enum Column : int {
        kIdentifier,
        kAmount,
        kMemo,
        kSplitIndex,
        kTransferUid,
        kSplitClass,
        kCategory,
        kDeleted,
        kModified,
        kTransaction,
    };
    static const FKDEntityDescription& entityDescription();

    static List splits() { return findAll(); }
    static List splitsWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(TransactionId, int64_t, kTransaction)

    FKD_REAL(amount, Amount, kAmount)
    FKD_TEXT(memo, Memo, kMemo)
    FKD_INTEGER(splitIndex, SplitIndex, kSplitIndex)
    FKD_DATA(transferUid, TransferUid, kTransferUid)
    FKD_REFERENCE(splitClass, SplitClass, FKDClass)
    FKD_REFERENCE(category, Category, FKDCategory)
    FKD_REFERENCE(transaction, Transaction, FKDTransaction)

    int compareBySplitIndex(const FKDSplitGenerated& other) const;
};
