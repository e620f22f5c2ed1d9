/*
 * Declares the transactions table as one column list plus the class built from it. The list is an
 * X-macro: each row gives a column's kind, its names in the code, its name in the database, a
 * PLAIN or FINDER mark and, for links to other records, the class linked to. The class passes the
 * list first to FKD_COLUMN_ENUMERATOR and then to FKD_COLUMN_ACCESSORS, so the enumerators and the
 * accessors come from the same rows. Splits are no column here: they are reached as child records
 * through the methods at the end.
 */
#pragma once

#include "FKDRecordClass.h"

// Declarations are enough in this header: FKDSplit appears only inside shared_ptr, and
// FKDTransaction as the template argument of the base class. Code that uses their members has to
// include their own headers.
class FKDAccount;
class FKDCategory;
class FKDClass;
class FKDCurrency;
class FKDSplit;
class FKDTransaction;
class FKDTransactionType;

// clang-format off
#define FKD_TRANSACTION_COLUMNS(X)                                                               \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)                                   \
    X(DATA, Uid, uid, "uid", FINDER)                                                             \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", PLAIN)                              \
    X(REAL, Amount, amount, "amount", PLAIN)                                                     \
    X(TEXT, Memo, memo, "memo", PLAIN)                                                           \
    X(TEXT, PayeeName, payeeName, "payee_name", PLAIN)                                           \
    X(DATE, Date, date, "date", PLAIN)                                                           \
    X(TEXT, Specific, specific, "specific", PLAIN)                                               \
    X(FLAG, PendingReconcile, pendingReconcile, "pending_reconcile", PLAIN)                      \
    X(INTEGER, Status, status, "status", PLAIN)                                                  \
    X(REAL, BaseAmount, baseAmount, "base_amount", PLAIN)                                        \
    X(INTEGER, Accepted, accepted, "accepted", PLAIN)                                            \
    X(INTEGER, Kind, kind, "kind", PLAIN)                                                        \
    X(FLAG, SplitTransfer, splitTransfer, "split_transfer", PLAIN)                               \
    X(INTEGER, SplitTransferIndex, splitTransferIndex, "split_transfer_index", PLAIN)            \
    X(DATA, TransferUid, transferUid, "transfer_uid", PLAIN)                                     \
    X(TEXT, FitId, fitId, "fit_id", PLAIN)                                                       \
    X(DATA, PayeeLookupItemUid, payeeLookupItemUid, "payee_lookup_item_uid", PLAIN)              \
    X(DATA, MatchUid, matchUid, "match_uid", PLAIN)                                              \
    X(REFERENCE, TransactionClass, transactionClass, "transaction_class_id", PLAIN, FKDClass)    \
    X(REFERENCE, Category, category, "category_id", PLAIN, FKDCategory)                          \
    X(REFERENCE, OriginalCurrency, originalCurrency, "original_currency_id", PLAIN, FKDCurrency) \
    X(REFERENCE, Type, type, "type_id", PLAIN, FKDTransactionType)                               \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)                                           \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)                                        \
    X(PARENT_LINK, Account, account, "account_id", FINDER, FKDAccount)
// clang-format on

// The persistence of the transactions table; a transaction belongs to its account's transactions
// and holds its splits.
class FKDTransactionGenerated : public FKDRecordClass<FKDTransaction> {
public:
    static constexpr const char* kEntityName = "Transaction";
    // Made from the list above, so a new column needs one new X row and no second edit here. The
    // enumerators are unscoped and convert to int without a cast.
    enum Column : int { FKD_TRANSACTION_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List transactions() { return findAll(); }
    static List transactionsWithDeleted() { return findAllWithDeleted(); }
    FKD_TRANSACTION_COLUMNS(FKD_COLUMN_ACCESSORS)

    std::vector<std::shared_ptr<FKDSplit>> splits();
    // Gives a reference and builds no list, whereas splits() returns a vector that belongs to the
    // caller.
    const Records& splitRecords() { return loadedChildren(); }
    std::vector<std::shared_ptr<FKDSplit>> splitsWithDeleted();
    void addSplit(const std::shared_ptr<FKDSplit>& split);
    void removeSplit(const std::shared_ptr<FKDSplit>& split);
};
