#pragma once

#include "FKDRecordClass.h"

class FKDClass;

// The persistence of the classes table.
class FKDClassGenerated : public FKDRecordClass<FKDClass> {
public:
    static constexpr const char* kEntityName = "Class";
    enum Column : int {
        kIdentifier,
        kUid,
        kName,
        kWellKnownUid,
        kBudgetAmount,
        kPalmRecordId,
        kDeleted,
        kModified
    };
    static const FKDEntityDescription& entityDescription();

    static List classes() { return findAll(); }
    static List classesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Uid, Value::Data, kUid)
    FKD_FINDERS(Name, std::string, kName)
    FKD_FINDERS(PalmRecordId, int, kPalmRecordId)

    FKD_DATA(uid, Uid, kUid)
    FKD_TEXT(name, Name, kName)
    FKD_INTEGER(wellKnownUid, WellKnownUid, kWellKnownUid)
    FKD_REAL(budgetAmount, BudgetAmount, kBudgetAmount)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)
};
