#include "NumberFormatGuess.h"

#include <algorithm>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLead(char c) {
    return c == '$' || c == '+' || c == '-' || c == ' ' || c == '\t';
}

bool IsNumberChar(char c) {
    return IsDigit(c) || c == '.' || c == ',';
}

// The digits and separators of the number, past its "$" and sign. Plain loops: every amount of a
// file passes here, and a search for a set of characters is set up anew for each call.
std::string_view NumberPart(std::string_view text) {
    auto start = std::find_if_not(text.begin(), text.end(), IsLead);
    auto end = std::find_if_not(start, text.end(), IsNumberChar);
    return {start, end};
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
    std::string_view number = NumberPart(text);
    if (std::none_of(number.begin(), number.end(), IsDigit)) return true;
    size_t decimal = number.find(decimalChar);
    std::string_view decimals = decimal == std::string_view::npos ? "" : number.substr(decimal + 1);
    return IsGroupedInteger(number.substr(0, decimal), thousandsChar) &&
           std::all_of(decimals.begin(), decimals.end(), IsDigit);
}

void NumberFormatGuess::Add(std::string_view amount) {
    m_point = m_point && ReadsInNumberFormat(amount, '.', ',');
    m_comma = m_comma && ReadsInNumberFormat(amount, ',', '.');
}

int NumberFormatGuess::Format(int userFormat) const {
    if (m_point == m_comma) return userFormat;
    return m_point ? 0 : 1;
}
