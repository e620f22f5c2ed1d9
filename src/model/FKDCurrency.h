#pragma once

#include "FKDCurrencyGenerated.h"
#include "FKError.h"

#include <optional>
#include <string>

// Posted on the default notification centre, with no object, when another currency becomes the base.
inline constexpr const char* kBaseCurrencyChangedNotification = "baseCurrencyChanged";

// A currency: its symbol, its number shared with the handheld, and its rate, the units of it that one
// unit of the base currency buys.
class FKDCurrency : public FKDCurrencyGenerated {
public:
    // The largest currency number, and the most currencies a database holds.
    static constexpr int sMaxCurrencyId = 250;

    using FKDCurrencyGenerated::FKDCurrencyGenerated;

    // The default currencies of a new database, from the resource "currencies".
    static void loadDefaults();
    // The number for a new currency; 0 when none is free.
    static int getNextFreeCurrencyId();
    static bool canAddCurrency() { return getNextFreeCurrencyId() != 0; }
    // A new unsaved currency with a free number; nothing when none is free.
    static Pointer createWithFreeCurrencyId();

    // The stored base currency number, 1 when there is none.
    static int baseCurrencyId();
    // Stores the number for the desktop and, as plain text, for the handheld; posts the change.
    static void setBaseCurrencyId(int currencyId);
    // The currency of the base number, else the first "$", else the first currency.
    static Pointer baseCurrency();
    bool isBase() const { return currencyId() == baseCurrencyId(); }
    // Rate 1.0, saved, and the base number becomes this currency's.
    void becomeBase();
    int tag() const { return currencyId(); }
    // The base currency, or the saved currency of an account or the original currency of a transaction.
    bool isInUse() const;

    // The validations of the currency editor: nothing when the value is acceptable, else the error.
    std::optional<FKError> validateSymbol(const std::optional<std::string>& symbol) const;
    // A rate must be above 0, and the base currency's 1.0 (as a single-precision float).
    std::optional<FKError> validateConversion(std::optional<double> rate) const;

    // Removes for good every later currency with the same number and exactly the same symbol, after
    // moving the accounts and transactions that refer to them to `currency`.
    static void removeDupCurrency(const Pointer& currency);
};
