#pragma once

#include "FKMoneyDecimal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FKDCurrency;
class UserDefaults;

// The text of an amount: the currency symbol, one blank, an optional minus sign and the grouped
// number, with two decimals unless decimals are off or the symbol is "¥" ("$ 1,234.50", "$ 0.00",
// "$ -3.00"). Amounts are rounded half away from zero at the last shown digit.
class FKMoneyFormatter {
public:
    // The user defaults it reads: whether decimals show (absent: they do) and the number format
    // (0 decimal point and comma grouping, 1 decimal comma and point grouping).
    static constexpr const char* kShowDecimalsKey = "showDecimals";
    static constexpr const char* kNumberFormatKey = "numberFormat";

    FKMoneyFormatter(std::string symbol, bool showDecimals, int numberFormat);

    // The formatter of a currency (none: the base currency) under the user's defaults; a currency
    // without a symbol shows "$".
    static FKMoneyFormatter formatterForCurrency(const std::shared_ptr<FKDCurrency>& currency);
    static FKMoneyFormatter formatterForCurrency(const std::shared_ptr<FKDCurrency>& currency,
                                                 const UserDefaults& defaults);

    std::string stringFromDecimal(const FKDecimal& amount) const;
    // An amount as people type it under the number format (0 "1,234.50", 1 "1.234,50"): blanks, an
    // optional currency symbol before the number, a minus sign before or after the symbol, grouping
    // separators only between groups of three digits. More decimals than cents round half away from
    // zero. Nothing for any other text and for an amount beyond the range a database holds
    // (FKAmountRange), so that a typo never becomes an amount of 0 or another amount.
    static std::optional<double> parse(std::string_view text, int numberFormat);
    // The same for a conversion rate, which keeps all its decimals.
    static std::optional<double> parseRate(std::string_view text, int numberFormat);
    const std::string& currencySymbol() const { return _symbol; }
    int decimals() const { return _decimals; }
    char decimalSeparator() const { return _decimalSeparator; }
    char groupingSeparator() const { return _groupingSeparator; }

private:
    std::string grouped(const std::string& digits) const;

    std::string _symbol;
    int _decimals;
    char _decimalSeparator;
    char _groupingSeparator;
};
