/*
 * Converts and adds amounts by way of their currencies' rates, where the base currency counts as
 * 1.0, and hands their text to a formatter.
 */
#include "FKMoney.h"

#include "FKDCurrency.h"

#include <cmath>

namespace {
double rateOf(const FKMoney::Currency& currency) {
    // NaN fails the comparison with 0, so it counts as 1.0 too.
    double rate = currency ? currency->conversion() : 1.0;
    return rate > 0.0 && std::isfinite(rate) ? rate : 1.0;
}
} // namespace

// A quotient of two valid rates can still overflow or vanish; the factor is a divisor.
double FKMoney::conversionFactor(const Currency& from, const Currency& to) {
    double factor = rateOf(from) / rateOf(to);
    return factor > 0.0 && std::isfinite(factor) ? factor : 1.0;
}

FKMoney& FKMoney::operator=(const FKMoney& other) {
    if (this != &other) {
        _amount = other._amount;
        _currency = other._currency;
        // The kept formatter belongs to the previous currency; description makes a new one.
        _formatter.reset();
    }
    return *this;
}

FKMoney FKMoney::convertToCurrency(const Currency& target) const {
    if (target == _currency) return *this;
    // From a currency at rate 0.92 to none, the factor is 0.92 / 1.0, so 46 becomes 50.
    FKDecimal factor = DecimalNumberFromDouble(conversionFactor(_currency, target));
    return FKMoney(_amount / factor, target);
}

void FKMoney::add(const FKMoney& other) {
    _amount += other.convertToCurrency(_currency).amount();
}

std::string FKMoney::description() {
    if (!_formatter) {
        if (!_currency) _currency = FKDCurrency::baseCurrency();
        _formatter = FKMoneyFormatter::formatterForCurrency(_currency);
    }
    return _formatter->stringFromDecimal(_amount);
}
