/*
 * Writes amounts as text and reads typed amounts and rates back. Writing scales the decimal to a
 * whole number of its last shown digit, then places the separators in the string of digits.
 * Reading goes through numberParts, which takes off sign and symbol and checks the whole units;
 * parse and parseRate differ in what they do with the decimals after that. Parsing works on views
 * into the caller's text and reports a refusal as an empty optional.
 */
#include "FKMoneyFormatter.h"

#include "FKAmountRange.h"
#include "FKDCurrency.h"
#include "UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace {
constexpr const char* kDefaultSymbol = "$";
constexpr const char* kWholeUnitsSymbol = "¥";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    // isspace is undefined for negative values, which the bytes of a UTF-8 symbol can be where
    // char is signed.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Removes one minus sign and the blanks after it; without a sign the text is left untouched.
bool takeSign(std::string_view& text) {
    if (text.empty() || text.front() != '-') return false;
    text = trimmed(text.substr(1));
    return true;
}

// The currency symbol: whatever comes before the number that cannot be part of one.
void skipSymbol(std::string_view& text) {
    // Stopping at a minus sign leaves it for the second takeSign in numberParts: "$ -3.00" becomes
    // "-3.00".
    size_t end = 0;
    while (end < text.size() && !isDigit(text[end]) && text[end] != '-' && text[end] != '.' &&
           text[end] != ',' && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    text = trimmed(text.substr(end));
}

// Whole units with grouping only between groups of three: "1,234" but not "1,23" or "12,,345".
std::optional<int64_t> wholeUnits(std::string_view digits, char grouping) {
    // No digits at all give 0, which lets ".5" through. `group` counts the digits since the last
    // separator: "1,23" ends with 2 and "1234,567" has 4 at its separator, so both are refused.
    int64_t units = 0;
    size_t group = 0;
    bool grouped = false;
    for (size_t i = 0; i < digits.size(); ++i) {
        char c = digits[i];
        if (c == grouping) {
            if (group == 0 || (grouped && group != 3) || group > 3) return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        if (!isDigit(c)) return std::nullopt;
        ++group;
        units = units * 10 + (c - '0');
        // Checked at each digit, so a long run of digits is refused before the number can
        // overflow.
        if (units > FKAmountRange::kMaxHundredths / 100) return std::nullopt;
    }
    if (group == 0 && !digits.empty()) return std::nullopt; // a trailing separator
    if (grouped && group != 3) return std::nullopt;
    return units;
}

// Cents of the decimal digits, rounded half away from zero at the third digit.
std::optional<int64_t> fractionCents(std::string_view digits) {
    // "5" gives 50 and "125" gives 13. "995" gives 100, which parse carries into the units by
    // adding: 1.995 becomes 100 + 100 = 200 cents. Digits after the third do not affect the result
    // but must still be digits.
    int64_t cents = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (!isDigit(digits[i])) return std::nullopt;
        if (i < 2) cents = cents * 10 + (digits[i] - '0');
    }
    if (digits.size() == 1) cents *= 10;
    if (digits.size() > 2 && digits[2] >= '5') ++cents;
    return cents;
}
} // namespace

// _decimals looks at the member _symbol, as the parameter may have been moved from; _symbol must
// therefore stay declared before it. A number format other than 1 counts as 0.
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

// With two decimals, 1234.5 becomes "123450", cut into "1,234" and "50".
std::string FKMoneyFormatter::stringFromDecimal(const FKDecimal& amount) const {
    // The amount in units of the last shown digit, as a whole number.
    FKDecimal units =
        boost::multiprecision::round(amount * boost::multiprecision::pow(FKDecimal(10), _decimals));
    std::string digits = boost::multiprecision::abs(units).str(0, std::ios_base::fixed);
    digits.erase(std::min(digits.find('.'), digits.size()));
    // Pads so that a digit stands before the separator: 5 cents are "5", then "005", shown as
    // 0.05.
    digits.insert(0, std::max<int>(0, _decimals + 1 - static_cast<int>(digits.size())), '0');
    size_t point = digits.size() - _decimals;
    std::string text = grouped(digits.substr(0, point));
    if (_decimals > 0) text += _decimalSeparator + digits.substr(point);
    // The sign comes from the rounded number, so -0.004 shows as 0.00 without a minus.
    return _symbol + " " + (units < 0 ? "-" : "") + text;
}

// Expects digits without a sign. A separator goes in wherever the digits left are a multiple of
// three: "1234567" gets one before the 2 and one before the 5.
std::string FKMoneyFormatter::grouped(const std::string& digits) const {
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += _groupingSeparator;
        text += digits[i];
    }
    return text;
}

namespace {
struct NumberParts {
    bool negative;
    int64_t units;
    std::string_view fraction; // the digits after the decimal separator, unchecked
};

// What both parsers accept before the decimals: sign, symbol and grouped whole units.
std::optional<NumberParts> numberParts(std::string_view text, int numberFormat) {
    char decimal = numberFormat == 1 ? ',' : '.';
    char grouping = numberFormat == 1 ? '.' : ',';
    text = trimmed(text);
    bool negative = takeSign(text);
    skipSymbol(text);
    // A second sign is not taken, so "-$-5" fails in wholeUnits at the remaining minus.
    if (!negative) negative = takeSign(text);
    if (text.empty()) return std::nullopt;
    size_t point = text.find(decimal);
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Either side may be missing, as in "5." or ".5", but a separator alone is no number.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    std::optional<int64_t> units = wholeUnits(whole, grouping);
    if (!units) return std::nullopt;
    return NumberParts{negative, *units, fraction};
}
} // namespace

std::optional<double> FKMoneyFormatter::parse(std::string_view text, int numberFormat) {
    std::optional<NumberParts> parts = numberParts(text, numberFormat);
    std::optional<int64_t> cents = parts ? fractionCents(parts->fraction) : std::nullopt;
    if (!cents) return std::nullopt;
    int64_t total = parts->units * 100 + *cents;
    // Tested after rounding, which can raise the amount by a cent.
    if (!FKAmountRange::containsHundredths(total)) return std::nullopt;
    return static_cast<double>(parts->negative ? -total : total) / 100.0;
}

std::optional<double> FKMoneyFormatter::parseRate(std::string_view text, int numberFormat) {
    std::optional<NumberParts> parts = numberParts(text, numberFormat);
    if (!parts || !std::all_of(parts->fraction.begin(), parts->fraction.end(), isDigit)) return std::nullopt;
    // from_chars reads a decimal point whatever the locale, so "0,92" under format 1 is rebuilt as
    // "0.920". The added 0 does not change the value and supplies a digit when there are no
    // decimals.
    std::string plain = std::to_string(parts->units) + "." + std::string(parts->fraction) + "0";
    double value = 0.0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return parts->negative ? -value : value;
}
