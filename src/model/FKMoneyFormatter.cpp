#include "FKMoneyFormatter.h"

#include "FKDCurrency.h"
#include "UserDefaults.h"

#include <algorithm>

namespace {
constexpr const char* kDefaultSymbol = "$";
constexpr const char* kWholeUnitsSymbol = "¥";
} // namespace

FKMoneyFormatter::FKMoneyFormatter(std::string symbol, bool showDecimals, int numberFormat)
    : _symbol(symbol.empty() ? kDefaultSymbol : std::move(symbol)),
      _decimals(showDecimals && _symbol != kWholeUnitsSymbol ? 2 : 0),
      _decimalSeparator(numberFormat == 1 ? ',' : '.'), _groupingSeparator(numberFormat == 1 ? '.' : ',') {}

FKMoneyFormatter FKMoneyFormatter::formatterForCurrency(const std::shared_ptr<FKDCurrency>& currency) {
    return formatterForCurrency(currency, UserDefaults::standardUserDefaults());
}

FKMoneyFormatter FKMoneyFormatter::formatterForCurrency(const std::shared_ptr<FKDCurrency>& currency,
                                                        const UserDefaults& defaults) {
    std::shared_ptr<FKDCurrency> shown = currency ? currency : FKDCurrency::baseCurrency();
    bool showDecimals =
        defaults.objectForKey(kShowDecimalsKey).isNull() || defaults.boolForKey(kShowDecimalsKey);
    return FKMoneyFormatter(shown ? shown->symbol() : "", showDecimals,
                            static_cast<int>(defaults.integerForKey(kNumberFormatKey)));
}

std::string FKMoneyFormatter::stringFromDecimal(const FKDecimal& amount) const {
    // The amount in units of the last shown digit, as a whole number.
    FKDecimal units =
        boost::multiprecision::round(amount * boost::multiprecision::pow(FKDecimal(10), _decimals));
    std::string digits = boost::multiprecision::abs(units).str(0, std::ios_base::fixed);
    digits.erase(std::min(digits.find('.'), digits.size()));
    digits.insert(0, std::max<int>(0, _decimals + 1 - static_cast<int>(digits.size())), '0');
    size_t point = digits.size() - _decimals;
    std::string text = grouped(digits.substr(0, point));
    if (_decimals > 0) text += _decimalSeparator + digits.substr(point);
    return _symbol + " " + (units < 0 ? "-" : "") + text;
}

std::string FKMoneyFormatter::grouped(const std::string& digits) const {
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += _groupingSeparator;
        text += digits[i];
    }
    return text;
}
