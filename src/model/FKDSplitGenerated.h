/*
 * Declares the typed record over the splits table from one column list, expanded here into
 * enumerators and accessors and in the .cpp into the description and reference definitions. Class
 * and category are plain references, while the transaction is a parent link, through which a split
 * reaches the type and account it needs for its amounts. The transfer partner is kept as a UID and
 * not as a reference, so it has to be looked up.
 */
#pragma once

#include "FKDRecordClass.h"

// These names suffice for the accessors' declarations; the .cpp includes the full types.
class FKDCategory;
class FKDClass;
class FKDSplit;
class FKDTransaction;

// clang-format off
#define FKD_SPLIT_COLUMNS(X)                                                           \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)                         \
    X(REAL, Amount, amount, "amount", PLAIN)                                           \
    X(TEXT, Memo, memo, "memo", PLAIN)                                                 \
    X(INTEGER, SplitIndex, splitIndex, "split_index", PLAIN)                           \
    X(DATA, TransferUid, transferUid, "transfer_uid", PLAIN)                           \
    X(REFERENCE, SplitClass, splitClass, "split_class_id", PLAIN, FKDClass)            \
    X(REFERENCE, Category, category, "category_id", PLAIN, FKDCategory)                \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)                                 \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)                              \
    X(PARENT_LINK, Transaction, transaction, "transaction_id", FINDER, FKDTransaction)
// clang-format on

// The persistence of the splits table; a split belongs to its transaction's splits.
class FKDSplitGenerated : public FKDRecordClass<FKDSplit> {
public:
    static constexpr const char* kEntityName = "Split";
    enum Column : int { FKD_SPLIT_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List splits() { return findAll(); }
    static List splitsWithDeleted() { return findAllWithDeleted(); }
    FKD_SPLIT_COLUMNS(FKD_COLUMN_ACCESSORS)

    int compareBySplitIndex(const FKDSplitGenerated& other) const;
};
