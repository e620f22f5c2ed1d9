/*
 * Builds the shared description of the splits table and, from the same column list, the
 * definitions behind its reference and parent columns. The comparison orders splits by slot, which
 * FKDTransaction uses to sort them.
 */
#include "FKDSplitGenerated.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

const FKDEntityDescription& FKDSplitGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "splits", "splits",
                                             {FKD_SPLIT_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}

#define FKD_SPLIT_REFERENCE(...) FKD_COLUMN_REFERENCE_DEFINITIONS(FKDSplitGenerated, __VA_ARGS__)
FKD_SPLIT_COLUMNS(FKD_SPLIT_REFERENCE)

int FKDSplitGenerated::compareBySplitIndex(const FKDSplitGenerated& other) const {
    return FKDCompareValues(splitIndex(), other.splitIndex());
}
