/*
 * Builds the entity description of the table from its column list, once, at the first call, and
 * orders types by name with the shared name comparison.
 */
#include "FKDTransactionTypeGenerated.h"

#include "FKDNameComparison.h"
#include "FKDTransactionType.h"

const FKDEntityDescription& FKDTransactionTypeGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "transaction_types", "transactionTypes",
                                             {FKD_TRANSACTION_TYPE_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}

int FKDTransactionTypeGenerated::compareByName(const FKDTransactionTypeGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
