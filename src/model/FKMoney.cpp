#include "FKMoney.h"

#include "FKDCurrency.h"

#include <cmath>

namespace {
double rateOf(const FKMoney::Currency& currency) {
    double rate = currency ? currency->conversion() : 1.0;
    return rate > 0.0 && std::isfinite(rate) ? rate : 1.0;
}

// A quotient of two valid rates can still overflow or vanish; the factor is a divisor.
double conversionFactor(double from, double to) {
    double factor = from / to;
    return factor > 0.0 && std::isfinite(factor) ? factor : 1.0;
}
} // namespace

FKMoney& FKMoney::operator=(const FKMoney& other) {
    if (this != &other) {
        _amount = other._amount;
        _currency = other._currency;
        _formatter.reset();
    }
    return *this;
}

FKMoney FKMoney::convertToCurrency(const Currency& target) const {
    if (target == _currency) return *this;
    FKDecimal factor = DecimalNumberFromDouble(conversionFactor(rateOf(_currency), rateOf(target)));
    return FKMoney(_amount / factor, target);
}

double FKMoney::exchangeRate(const Currency& from, const Currency& to) {
    return conversionFactor(rateOf(to), rateOf(from));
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
