#pragma once

#include "FKDRecordClass.h"

class FKDTransactionType;

// The persistence of the transaction_types table.
class FKDTransactionTypeGenerated : public FKDRecordClass<FKDTransactionType> {
public:
    static constexpr const char* kEntityName = "TransactionType";
    enum Column : int {
        kIdentifier,
        kUid,
        kName,
        kDebitType,
        kCheckType,
        kBuiltIn,
        kWellKnownUid,
        kPalmRecordId,
        kDeleted,
        kModified,
    };
    static const FKDEntityDescription& entityDescription();

    static List transactionTypes() { return findAll(); }
    static List transactionTypesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Uid, Value::Data, kUid)
    FKD_FINDERS(Name, std::string, kName)
    FKD_FINDERS(PalmRecordId, int, kPalmRecordId)
    FKD_FINDERS(WellKnownUid, int, kWellKnownUid)

    FKD_DATA(uid, Uid, kUid)
    FKD_TEXT(name, Name, kName)
    FKD_FLAG(debitType, DebitType, kDebitType)
    FKD_FLAG(checkType, CheckType, kCheckType)
    FKD_FLAG(builtIn, BuiltIn, kBuiltIn)
    FKD_INTEGER(wellKnownUid, WellKnownUid, kWellKnownUid)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)

    int compareByName(const FKDTransactionTypeGenerated& other) const;
};
