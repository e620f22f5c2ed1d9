/*
 * Lists the classes columns once, for the enum, the description and the accessors alike.
 * Reordering the list reorders the columns and the parameter numbers of the SQL built from it.
 * Without a PARENT_LINK or REFERENCE column, classes stay flat and need no reference definitions.
 */
#pragma once

#include "FKDRecordClass.h"

class FKDClass;

// clang-format off
#define FKD_CLASS_COLUMNS(X)                                         \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)       \
    X(DATA, Uid, uid, "uid", FINDER)                                 \
    X(TEXT, Name, name, "name", FINDER)                              \
    X(INTEGER, WellKnownUid, wellKnownUid, "well_known_uid", PLAIN)  \
    X(REAL, BudgetAmount, budgetAmount, "budget_amount", PLAIN)      \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", FINDER) \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)               \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the classes table.
class FKDClassGenerated : public FKDRecordClass<FKDClass> {
public:
    static constexpr const char* kEntityName = "Class";
    enum Column : int { FKD_CLASS_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    // Leaves out rows marked deleted; classesWithDeleted() keeps them.
    static List classes() { return findAll(); }
    static List classesWithDeleted() { return findAllWithDeleted(); }
    FKD_CLASS_COLUMNS(FKD_COLUMN_ACCESSORS)
};
