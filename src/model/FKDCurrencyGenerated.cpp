#include "FKDCurrencyGenerated.h"

#include "FKDCurrency.h"
#include "FKDNameComparison.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDCurrencyGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "currencies", "currencies",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("symbol", T::Text, true),
                                                 column("currency_id", T::Integer, true),
                                                 column("conversion", T::Real),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                             },
                                             &make);
    return entity;
}

int FKDCurrencyGenerated::compareByCurrencyId(const FKDCurrencyGenerated& other) const {
    return FKDCompareValues(currencyId(), other.currencyId());
}
