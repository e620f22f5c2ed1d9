#pragma once

#include <string_view>

// Whether an amount text reads as a number in the number format of `decimalChar` and `thousandsChar`:
// after an optional "$" and sign, digits with thousands characters only in groups of three (after a
// first group of one to three digits), then at most one decimal character with its digits. What
// follows the digits and separators is not looked at, and a text without digits reads in every format.
bool ReadsInNumberFormat(std::string_view text, char decimalChar, char thousandsChar);

// Whether the text begins with a number: digits, perhaps after "$", a sign and separators.
bool StartsWithNumber(std::string_view text);

// The number format (0: "." decimal, 1: "," decimal) in which every amount of a file reads, told the
// amounts one by one; the user's when both or neither read them all.
class NumberFormatGuess {
public:
    void Add(std::string_view amount);
    int Format(int userFormat) const;

private:
    bool m_point = true; // every amount so far reads in format 0
    bool m_comma = true; // in format 1
};
