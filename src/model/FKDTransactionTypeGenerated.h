/*
 * Declares the transaction_types table as one column list and the class made from it. The
 * enumerators and accessors here and the entity description in the source file all expand the same
 * rows, so they agree on the columns.
 */
#pragma once

#include "FKDRecordClass.h"

// Only declared, as FKDTransactionType derives from the class below and cannot be complete before
// it.
class FKDTransactionType;

// clang-format off
#define FKD_TRANSACTION_TYPE_COLUMNS(X)                              \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)       \
    X(DATA, Uid, uid, "uid", FINDER)                                 \
    X(TEXT, Name, name, "name", FINDER)                              \
    X(FLAG, DebitType, debitType, "debit_type", PLAIN)               \
    X(FLAG, CheckType, checkType, "check_type", PLAIN)               \
    X(FLAG, BuiltIn, builtIn, "built_in", PLAIN)                     \
    X(INTEGER, WellKnownUid, wellKnownUid, "well_known_uid", FINDER) \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", FINDER) \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)               \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the transaction_types table.
class FKDTransactionTypeGenerated : public FKDRecordClass<FKDTransactionType> {
public:
    static constexpr const char* kEntityName = "TransactionType";
    enum Column : int { FKD_TRANSACTION_TYPE_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List transactionTypes() { return findAll(); }
    static List transactionTypesWithDeleted() { return findAllWithDeleted(); }
    // The FINDER mark on the uid and name rows goes with the findFirstByUid() and
    // findFirstByName() that FKDTransactionType calls.
    FKD_TRANSACTION_TYPE_COLUMNS(FKD_COLUMN_ACCESSORS)

    int compareByName(const FKDTransactionTypeGenerated& other) const;
};
