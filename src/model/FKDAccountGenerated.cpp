#include "FKDAccountGenerated.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDAccountGenerated::entityDescription() {
    static const FKDEntityDescription entity(
        kEntityName, "accounts", "accounts",
        {
            column("identifier", T::Identifier),
            column("uid", T::Blob, true),
            column("name", T::Text, true),
            column("name_modified", T::Flag),
            column("type_index", T::Integer),
            column("type_index_modified", T::Flag),
            column("bank", T::Text),
            column("bank_modified", T::Flag),
            column("number", T::Text),
            column("number_modified", T::Flag),
            column("specific", T::Text),
            column("specific_modified", T::Flag),
            column("beginning_balance", T::Real),
            column("beginning_balance_modified", T::Flag),
            column("icon_index", T::Integer),
            column("icon_index_modified", T::Flag),
            column("include_in_master_balance", T::Flag),
            column("include_in_master_balance_modified", T::Flag),
            column("online", T::Flag),
            column("online_modified", T::Flag),
            column("last_ending_balance", T::Real),
            column("last_ending_balance_modified", T::Flag),
            column("last_statement_closing_date", T::Date),
            column("last_statement_closing_date_modified", T::Flag),
            column("current_beginning_balance", T::Real),
            column("current_beginning_balance_modified", T::Flag),
            column("current_ending_balance", T::Real),
            column("current_ending_balance_modified", T::Flag),
            desktopOnly(column("current_online_ending_balance", T::Real)),
            desktopOnly(column("current_online_ending_balance_modified", T::Flag)),
            column("current_statement_date", T::Date),
            column("current_statement_date_modified", T::Flag),
            column("online_login", T::Blob),
            column("online_login_modified", T::Flag),
            column("fi_uid", T::Integer),
            column("fi_uid_modified", T::Flag),
            column("bank_id", T::Text),
            column("bank_id_modified", T::Flag),
            column("dt_end", T::Text),
            column("dt_end_modified", T::Flag),
            reference("currency_id", &FKDCurrency::entityDescription),
            column("currency_modified", T::Flag),
            reference("category_id", &FKDCategory::entityDescription),
            column("category_modified", T::Flag),
            column("deleted", T::Flag),
            column("modified", T::Flag),
        },
        &make, {{&FKDTransaction::entityDescription, "account_id"}});
    return entity;
}

FKD_REFERENCE_IMPL(FKDAccountGenerated, currency, Currency, FKDCurrency, kCurrency)
FKD_REFERENCE_IMPL(FKDAccountGenerated, category, Category, FKDCategory, kCategory)

std::vector<std::shared_ptr<FKDTransaction>> FKDAccountGenerated::transactions() {
    return castAll<FKDTransaction>(loadedChildren());
}

std::vector<std::shared_ptr<FKDTransaction>> FKDAccountGenerated::transactionsWithDeleted() {
    return castAll<FKDTransaction>(loadedChildrenWithDeleted());
}

void FKDAccountGenerated::addTransaction(const std::shared_ptr<FKDTransaction>& transaction) {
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
