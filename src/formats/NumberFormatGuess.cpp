#include "NumberFormatGuess.h"

#include <algorithm>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits and separators of the number, past its "$" and sign.
std::string_view NumberPart(std::string_view text) {
    size_t start = text.find_first_not_of("$+- \t");
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start);
    size_t end = text.find_first_not_of("0123456789.,");
    return text.substr(0, end);
}

// Digits with thousands characters in groups of three after a first group of one to three.
bool IsGroupedInteger(std::string_view digits, char thousandsChar) {
    size_t first = digits.find(thousandsChar);
    if (first == std::string_view::npos) return std::all_of(digits.begin(), digits.end(), IsDigit);
    if (first == 0 || first > 3) return false;
    for (size_t i = 0; i < digits.size(); ++i) {
        bool separatorPlace = i >= first && (i - first) % 4 == 0;
        if (separatorPlace ? digits[i] != thousandsChar : !IsDigit(digits[i])) return false;
    }
    return (digits.size() - first) % 4 == 0;
}
} // namespace

bool StartsWithNumber(std::string_view text) {
    std::string_view number = NumberPart(text);
    return std::any_of(number.begin(), number.end(), IsDigit);
}

bool ReadsInNumberFormat(std::string_view text, char decimalChar, char thousandsChar) {
    if (!StartsWithNumber(text)) return true;
    std::string_view number = NumberPart(text);
    size_t decimal = number.find(decimalChar);
    std::string_view decimals = decimal == std::string_view::npos ? "" : number.substr(decimal + 1);
    return IsGroupedInteger(number.substr(0, decimal), thousandsChar) &&
           std::all_of(decimals.begin(), decimals.end(), IsDigit);
}

int GuessNumberFormat(const std::vector<std::string_view>& amounts, int userFormat) {
    auto allRead = [&](char decimalChar, char thousandsChar) {
        return std::all_of(amounts.begin(), amounts.end(), [&](std::string_view amount) {
            return ReadsInNumberFormat(amount, decimalChar, thousandsChar);
        });
    };
    bool point = allRead('.', ',');
    bool comma = allRead(',', '.');
    if (point == comma) return userFormat;
    return point ? 0 : 1;
}
