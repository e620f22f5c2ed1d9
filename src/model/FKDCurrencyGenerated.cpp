/*
 * Describes the currencies table once, on first use, and orders currencies by number.
 */
#include "FKDCurrencyGenerated.h"

#include "FKDCurrency.h"
#include "FKDNameComparison.h"

const FKDEntityDescription& FKDCurrencyGenerated::entityDescription() {
    // Kept static because the description registers its own address when built.
    static const FKDEntityDescription entity(kEntityName, "currencies", "currencies",
                                             {FKD_CURRENCY_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}

int FKDCurrencyGenerated::compareByCurrencyId(const FKDCurrencyGenerated& other) const {
    return FKDCompareValues(currencyId(), other.currencyId());
}
