#include "FKDTransactionGenerated.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDTransactionGenerated::entityDescription() {
    static const FKDEntityDescription entity(
        kEntityName, "transactions", "transactions",
        {
            column("identifier", T::Identifier),
            column("uid", T::Blob, true),
            column("palm_record_id", T::Integer),
            column("amount", T::Real),
            column("memo", T::Text),
            column("payee_name", T::Text),
            column("date", T::Date),
            column("specific", T::Text),
            column("pending_reconcile", T::Flag),
            column("status", T::Integer),
            column("base_amount", T::Real),
            column("accepted", T::Integer),
            column("kind", T::Integer),
            column("split_transfer", T::Flag),
            column("split_transfer_index", T::Integer),
            column("transfer_uid", T::Blob),
            column("fit_id", T::Text),
            column("payee_lookup_item_uid", T::Blob),
            column("match_uid", T::Blob),
            reference("transaction_class_id", &FKDClass::entityDescription),
            reference("category_id", &FKDCategory::entityDescription),
            reference("original_currency_id", &FKDCurrency::entityDescription),
            reference("type_id", &FKDTransactionType::entityDescription),
            column("deleted", T::Flag),
            column("modified", T::Flag),
            parentLink("account_id", &FKDAccount::entityDescription),
        },
        &make, {{&FKDSplit::entityDescription, "transaction_id"}});
    return entity;
}

FKD_REFERENCE_IMPL(FKDTransactionGenerated, transactionClass, TransactionClass, FKDClass, kTransactionClass)
FKD_REFERENCE_IMPL(FKDTransactionGenerated, category, Category, FKDCategory, kCategory)
FKD_REFERENCE_IMPL(FKDTransactionGenerated, originalCurrency, OriginalCurrency, FKDCurrency,
                   kOriginalCurrency)
FKD_REFERENCE_IMPL(FKDTransactionGenerated, type, Type, FKDTransactionType, kType)
FKD_REFERENCE_IMPL(FKDTransactionGenerated, account, Account, FKDAccount, kAccount)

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
    split->setTransaction(nullptr);
}
