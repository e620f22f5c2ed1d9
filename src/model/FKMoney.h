#pragma once

#include "FKMoneyDecimal.h"
#include "FKMoneyFormatter.h"

#include <memory>
#include <optional>
#include <string>

class FKDCurrency;

// A signed decimal amount in a currency (none: the base currency). Amounts in different currencies
// meet only through conversion at the currencies' rates.
class FKMoney {
public:
    using Currency = std::shared_ptr<FKDCurrency>;

    // 0 in the base currency.
    FKMoney() = default;
    FKMoney(FKDecimal amount, Currency currency)
        : _amount(std::move(amount)), _currency(std::move(currency)) {}
    // A copy has the amount and the currency, not the formatter.
    FKMoney(const FKMoney& other) : _amount(other._amount), _currency(other._currency) {}
    FKMoney& operator=(const FKMoney& other);

    static FKMoney moneyWithAmount(double amount, Currency currency = nullptr) {
        return FKMoney(DecimalNumberFromDouble(amount), std::move(currency));
    }

    const FKDecimal& amount() const { return _amount; }
    void setAmount(FKDecimal amount) { _amount = std::move(amount); }
    const Currency& currency() const { return _currency; }
    void setCurrency(Currency currency) { _currency = std::move(currency); }
    double doubleValue() const { return _amount.convert_to<double>(); }

    // The amount in the target currency; the very same currency (none and none too) gives a copy.
    // A rate that is not above 0 counts as 1.0, so that no conversion divides by zero.
    FKMoney convertToCurrency(const Currency& target) const;
    // The divisor that takes amounts of `from` into `to`: the quotient of their rates, each as above.
    static double conversionFactor(const Currency& from, const Currency& to);
    FKMoney convertToBaseCurrency() const { return convertToCurrency(nullptr); }
    // Adds `other`, converted into this money's currency.
    void add(const FKMoney& other);

    // The amount through the money formatter of its currency, made on first use and kept; from then
    // on the money holds the base currency in place of none.
    std::string description();
    std::string stringValue() { return description(); }

private:
    FKDecimal _amount = 0;
    Currency _currency;
    std::optional<FKMoneyFormatter> _formatter;
};
