/*
 * Turns one column list into the payees table's column numbers, accessors and entity description,
 * so a column is added or changed in that list alone. The finder on name is what FKDPayee looks
 * payees up by.
 */
#pragma once

#include "FKDRecordClass.h"

// Only declared here: FKDPayee derives from the class below, so its definition cannot come first.
class FKDPayee;
class FKDTransaction;

// clang-format off
#define FKD_PAYEE_COLUMNS(X)                                                                                 \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)                                               \
    X(DATA, Uid, uid, "uid", PLAIN)                                                                          \
    X(TEXT, Name, name, "name", FINDER)                                                                      \
    X(REAL, BudgetAmount, budgetAmount, "budget_amount", PLAIN)                                              \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", FINDER)                                         \
    X(REFERENCE, MemorizedTransaction, memorizedTransaction, "memorized_transaction_id", PLAIN, FKDTransaction) \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)                                                       \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the payees table.
class FKDPayeeGenerated : public FKDRecordClass<FKDPayee> {
public:
    static constexpr const char* kEntityName = "Payee";
    // The enum and the entity description expand the same list in the same order, because records
    // use a column's number as its index into the description's columns.
    enum Column : int { FKD_PAYEE_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List payees() { return findAll(); }
    static List payeesWithDeleted() { return findAllWithDeleted(); }
    FKD_PAYEE_COLUMNS(FKD_COLUMN_ACCESSORS)

    int compareByName(const FKDPayeeGenerated& other) const;
};
