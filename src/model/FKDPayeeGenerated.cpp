#include "FKDPayeeGenerated.h"

#include "FKDNameComparison.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDPayeeGenerated::entityDescription() {
    static const FKDEntityDescription entity(
        kEntityName, "payees", "payees",
        {
            column("identifier", T::Identifier),
            column("uid", T::Blob),
            column("name", T::Text, true),
            column("budget_amount", T::Real),
            column("palm_record_id", T::Integer, true),
            reference("memorized_transaction_id", &FKDTransaction::entityDescription),
            column("deleted", T::Flag),
            column("modified", T::Flag),
        },
        &make);
    return entity;
}

FKD_REFERENCE_IMPL(FKDPayeeGenerated, memorizedTransaction, MemorizedTransaction, FKDTransaction,
                   kMemorizedTransaction)

int FKDPayeeGenerated::compareByName(const FKDPayeeGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
