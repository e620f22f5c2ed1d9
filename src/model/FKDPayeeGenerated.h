#pragma once

#include "FKDRecordClass.h"

class FKDPayee;
class FKDTransaction;

// The persistence of the payees table.
class FKDPayeeGenerated : public FKDRecordClass<FKDPayee> {
public:
    static constexpr const char* kEntityName = "Payee";
    enum Column : int {
        kIdentifier,
        kUid,
        kName,
        kBudgetAmount,
        kPalmRecordId,
        kMemorizedTransaction,
        kDeleted,
        kModified,
    };
    static const FKDEntityDescription& entityDescription();

    static List payees() { return findAll(); }
    static List payeesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Name, std::string, kName)
    FKD_FINDERS(PalmRecordId, int, kPalmRecordId)

    FKD_DATA(uid, Uid, kUid)
    FKD_TEXT(name, Name, kName)
    FKD_REAL(budgetAmount, BudgetAmount, kBudgetAmount)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)
    FKD_REFERENCE(memorizedTransaction, MemorizedTransaction, FKDTransaction)

    int compareByName(const FKDPayeeGenerated& other) const;
};
