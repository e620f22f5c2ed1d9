/*
 * Converts amounts between text and whole hundredths in integer arithmetic, so no binary rounding
 * comes in. ReadAmountText feeds characters to AmountDigits until one ends the number, scales the
 * result by the decimals seen and applies the sign last.
 */
#include "AmountText.h"

#include "FKAmountRange.h"

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits accumulated into `value`, counting the decimals after the decimal character.
struct AmountDigits {
    int64_t value = 0;
    int decimals = 0;
    bool inDecimals = false;
    bool overflow = false;

    // False when `c` ends the number.
    bool take(char c, char decimalChar, char thousandsChar) {
        if (c == decimalChar) {
            inDecimals = true;
            return true;
        }
        if (c == thousandsChar) return true;
        if (!IsDigit(c) || (inDecimals && decimals == 2)) return false;
        if (inDecimals) ++decimals;
        // Tests the limit without exceeding it: were it 999, a next digit 5 would give (999 - 5) /
        // 10 = 99, so 99 may grow to 995 and 100 may not.
        if (value > (FKAmountRange::kMaxHundredths - (c - '0')) / 10)
            overflow = true;
        else
            value = value * 10 + (c - '0');
        return !overflow;
    }

    // Brings the digits to hundredths: "12" is 12 * 100, "12.5" is 125 * 10, "12.34" is 1234 * 1.
    int64_t scale() const { return decimals == 0 ? 100 : decimals == 1 ? 10 : 1; }
};
} // namespace

bool ReadAmountText(std::string_view text, char decimalChar, char thousandsChar, int64_t& value) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    AmountDigits digits;
    while (i < text.size() && digits.take(text[i], decimalChar, thousandsChar))
        ++i;
    // Checked by division before the multiplication below, which therefore cannot overflow.
    if (digits.overflow || digits.value > FKAmountRange::kMaxHundredths / digits.scale()) return false;
    // Decimals beyond the cents are cut; anything else after the number makes it some other text
    // ("1e308", "0x10"), not an amount.
    if (digits.decimals == 2)
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // On refusal `value` keeps what the caller had in it.
    if (i < text.size()) return false;
    int64_t hundredths = digits.value * digits.scale();
    value = negative ? -hundredths : hundredths;
    return true;
}

int64_t StrToSValue64(std::string_view text, char decimalChar, char thousandsChar) {
    int64_t value = 0;
    return ReadAmountText(text, decimalChar, thousandsChar, value) ? value : 0;
}

std::string SValue64ToStrNoGlobals(int64_t value, char decimalChar) {
    if (value == 0) return "0";
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // Makes room for two decimals: 5 becomes "05", then ".05".
    if (digits.size() < 2) digits.insert(0, "0");
    digits.insert(digits.size() - 2, 1, decimalChar);
    return value < 0 ? "-" + digits : digits;
}
