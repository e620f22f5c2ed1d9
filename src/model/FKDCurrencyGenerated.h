/*
 * Lists the currencies columns once, for the enum, the description and the accessors. The order of
 * the list gives the parameter numbers: symbol 1, currency_id 2, conversion 3, identifier 4,
 * deleted 5, modified 6. As currency_id is a plain integer, its property keeps the full name
 * "currencyId", where a reference column would lose the suffix.
 */
#pragma once

#include "FKDRecordClass.h"

class FKDCurrency;

// clang-format off
#define FKD_CURRENCY_COLUMNS(X)                                \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN) \
    X(TEXT, Symbol, symbol, "symbol", FINDER)                  \
    X(INTEGER, CurrencyId, currencyId, "currency_id", FINDER)  \
    X(REAL, Conversion, conversion, "conversion", PLAIN)       \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)         \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the currencies table; currency_id is a currency number, not a reference.
class FKDCurrencyGenerated : public FKDRecordClass<FKDCurrency> {
public:
    static constexpr const char* kEntityName = "Currency";
    enum Column : int { FKD_CURRENCY_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List currencies() { return findAll(); }
    static List currenciesWithDeleted() { return findAllWithDeleted(); }
    FKD_CURRENCY_COLUMNS(FKD_COLUMN_ACCESSORS)

    int compareByCurrencyId(const FKDCurrencyGenerated& other) const;
};
