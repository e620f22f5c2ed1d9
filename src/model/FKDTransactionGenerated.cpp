/*
 * Binds the transaction record to its table, columns and child splits; splits are read from the
 * loaded children, but linked and unlinked through the split's own reference.
 */
#include "FKDTransactionGenerated.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"

const FKDEntityDescription& FKDTransactionGenerated::entityDescription() {
    // Built once, on the first call. The split's description is passed as a function, not called
    // here.
    static const FKDEntityDescription entity(kEntityName, "transactions", "transactions",
                                             {FKD_TRANSACTION_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make,
                                             {{&FKDSplit::entityDescription, "transaction_id"}});
    return entity;
}

// Expands the same column list a second time, so descriptions and reference definitions cannot
// drift apart.
#define FKD_TRANSACTION_REFERENCE(...) FKD_COLUMN_REFERENCE_DEFINITIONS(FKDTransactionGenerated, __VA_ARGS__)
FKD_TRANSACTION_COLUMNS(FKD_TRANSACTION_REFERENCE)

std::vector<std::shared_ptr<FKDSplit>> FKDTransactionGenerated::splits() {
    return castAll<FKDSplit>(loadedChildren());
}

std::vector<std::shared_ptr<FKDSplit>> FKDTransactionGenerated::splitsWithDeleted() {
    return castAll<FKDSplit>(loadedChildrenWithDeleted());
}

void FKDTransactionGenerated::addSplit(const std::shared_ptr<FKDSplit>& split) {
    split->setTransaction(self());
}

void FKDTransactionGenerated::removeSplit(const std::shared_ptr<FKDSplit>& split) {
    // Only clears the link; nothing is deleted here.
    split->setTransaction(nullptr);
}
