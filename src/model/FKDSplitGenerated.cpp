#include "FKDSplitGenerated.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDSplitGenerated::entityDescription() {
    static const FKDEntityDescription entity(
        kEntityName, "splits", "splits",
        {
            column("identifier", T::Identifier),
            column("amount", T::Real),
            column("memo", T::Text),
            column("split_index", T::Integer),
            column("transfer_uid", T::Blob),
            reference("split_class_id", &FKDClass::entityDescription),
            reference("category_id", &FKDCategory::entityDescription),
            column("deleted", T::Flag),
            column("modified", T::Flag),
            parentLink("transaction_id", &FKDTransaction::entityDescription),
        },
        &make);
    return entity;
}

FKD_REFERENCE_IMPL(FKDSplitGenerated, splitClass, SplitClass, FKDClass, kSplitClass)
FKD_REFERENCE_IMPL(FKDSplitGenerated, category, Category, FKDCategory, kCategory)
FKD_REFERENCE_IMPL(FKDSplitGenerated, transaction, Transaction, FKDTransaction, kTransaction)

int FKDSplitGenerated::compareBySplitIndex(const FKDSplitGenerated& other) const {
    return FKDCompareValues(splitIndex(), other.splitIndex());
}
