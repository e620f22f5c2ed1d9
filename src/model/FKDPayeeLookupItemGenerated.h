#pragma once

#include "FKDRecordClass.h"

class FKDPayeeLookupItem;

// The persistence of the payee_lookup_items table.
class FKDPayeeLookupItemGenerated : public FKDRecordClass<FKDPayeeLookupItem> {
public:
    static constexpr const char* kEntityName = "PayeeLookupItem";
    enum Column : int { kIdentifier, kUid, kName, kUserName, kPalmRecordId, kDeleted, kModified };
    static const FKDEntityDescription& entityDescription();

    static List payeeLookupItems() { return findAll(); }
    static List payeeLookupItemsWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Name, std::string, kName)

    FKD_DATA(uid, Uid, kUid)
    FKD_TEXT(name, Name, kName)
    FKD_TEXT(userName, UserName, kUserName)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)
};
