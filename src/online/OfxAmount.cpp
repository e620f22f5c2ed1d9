/*
 * Converts an amount text to signed hundredths in integer arithmetic. The text is split at its
 * last separator, the whole part and exactly two decimals are accumulated through appendDigit, and
 * the sign is applied after rounding.
 */
#include "OfxAmount.h"

#include "FKAmountRange.h"

#include <algorithm>

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Appends a digit to `value`; false past the range a database holds.
bool appendDigit(int64_t& value, char digit) {
    // Tested before multiplying, so that the product can neither overflow nor pass the limit.
    if (value > (FKAmountRange::kMaxHundredths - (digit - '0')) / 10) return false;
    value = value * 10 + (digit - '0');
    return true;
}
} // namespace

std::optional<int64_t> ReadOfxAmount(std::string_view text) {
    bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // A single separator is always the decimal one: "1,234" reads as 1.23.
    size_t decimalAt = text.find_last_of(".,");
    std::string_view whole = text.substr(0, decimalAt);
    std::string_view decimals = decimalAt == std::string_view::npos ? "" : text.substr(decimalAt + 1);
    if (std::none_of(text.begin(), text.end(), isDigit) ||
        !std::all_of(decimals.begin(), decimals.end(), isDigit))
        return std::nullopt;
    int64_t value = 0;
    for (char c : whole)
        if (c != '.' && c != ',' && !(isDigit(c) && appendDigit(value, c))) return std::nullopt;
    // Missing decimals count as 0, so "12.5" gives 1250.
    for (size_t i = 0; i < 2; ++i)
        if (!appendDigit(value, i < decimals.size() ? decimals[i] : '0')) return std::nullopt;
    // The third decimal alone decides: "1.005" gives 101, "1.00499" gives 100.
    if (decimals.size() > 2 && decimals[2] >= '5') {
        if (value == FKAmountRange::kMaxHundredths) return std::nullopt;
        ++value;
    }
    return negative ? -value : value;
}
