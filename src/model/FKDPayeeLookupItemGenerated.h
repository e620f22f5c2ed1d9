/*
 * Maps the payee_lookup_items table to records through one column list, which yields the column
 * numbers, accessors and entity description. The table stands apart from payees: it holds a name
 * and a user name, and no column refers to another record.
 */
#pragma once

#include "FKDRecordClass.h"

class FKDPayeeLookupItem;

// clang-format off
#define FKD_PAYEE_LOOKUP_ITEM_COLUMNS(X)                            \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)      \
    X(DATA, Uid, uid, "uid", PLAIN)                                 \
    X(TEXT, Name, name, "name", FINDER)                             \
    X(TEXT, UserName, userName, "user_name", PLAIN)                 \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", PLAIN) \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)              \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the payee_lookup_items table.
class FKDPayeeLookupItemGenerated : public FKDRecordClass<FKDPayeeLookupItem> {
public:
    static constexpr const char* kEntityName = "PayeeLookupItem";
    // Reordering the list renumbers these values and the description's columns together, so code
    // should use the enumerators, not literal numbers.
    enum Column : int { FKD_PAYEE_LOOKUP_ITEM_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List payeeLookupItems() { return findAll(); }
    static List payeeLookupItemsWithDeleted() { return findAllWithDeleted(); }
    FKD_PAYEE_LOOKUP_ITEM_COLUMNS(FKD_COLUMN_ACCESSORS)
};
