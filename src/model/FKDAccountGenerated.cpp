/*
 * Supplies the table description that the shared record code works from, and the account methods
 * that need the complete transaction, category and currency classes. The link between account and
 * transaction lives on the transaction.
 */
#include "FKDAccountGenerated.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"

const FKDEntityDescription& FKDAccountGenerated::entityDescription() {
    // Built once, on the first call. The transactions' description is passed as a function
    // address, so building this one does not call it.
    static const FKDEntityDescription entity(kEntityName, "accounts", "accounts",
                                             {FKD_ACCOUNT_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make,
                                             {{&FKDTransaction::entityDescription, "account_id"}});
    return entity;
}

// Adds the class name to each row; variadic because REFERENCE rows have six arguments and the
// others five.
#define FKD_ACCOUNT_REFERENCE(...) FKD_COLUMN_REFERENCE_DEFINITIONS(FKDAccountGenerated, __VA_ARGS__)
FKD_ACCOUNT_COLUMNS(FKD_ACCOUNT_REFERENCE)

std::vector<std::shared_ptr<FKDTransaction>> FKDAccountGenerated::transactions() {
    return castAll<FKDTransaction>(loadedChildren());
}

std::vector<std::shared_ptr<FKDTransaction>> FKDAccountGenerated::transactionsWithDeleted() {
    return castAll<FKDTransaction>(loadedChildrenWithDeleted());
}

void FKDAccountGenerated::addTransaction(const std::shared_ptr<FKDTransaction>& transaction) {
    // Sets only the transaction's side of the link, and calls no save here.
    transaction->setAccount(self());
}

void FKDAccountGenerated::removeTransaction(const std::shared_ptr<FKDTransaction>& transaction) {
    transaction->setAccount(nullptr);
}

int FKDAccountGenerated::compareByIdentifier(const FKDAccountGenerated& other) const {
    return FKDCompareValues(identifier(), other.identifier());
}

int FKDAccountGenerated::compareByName(const FKDAccountGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
