#pragma once

#include "FKDRecordClass.h"

class FKDCurrency;

// The persistence of the currencies table; currency_id is a currency number, not a reference.
class FKDCurrencyGenerated : public FKDRecordClass<FKDCurrency> {
public:
    static constexpr const char* kEntityName = "Currency";
    enum Column : int { kIdentifier, kSymbol, kCurrencyId, kConversion, kDeleted, kModified };
    static const FKDEntityDescription& entityDescription();

    static List currencies() { return findAll(); }
    static List currenciesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Symbol, std::string, kSymbol)
    FKD_FINDERS(CurrencyId, int, kCurrencyId)

    FKD_TEXT(symbol, Symbol, kSymbol)
    FKD_INTEGER(currencyId, CurrencyId, kCurrencyId)
    FKD_REAL(conversion, Conversion, kConversion)

    int compareByCurrencyId(const FKDCurrencyGenerated& other) const;
};
