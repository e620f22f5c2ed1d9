#pragma once

#include <string_view>
#include <vector>

// Whether an amount text reads as a number in the number format of `decimalChar` and `thousandsChar`:
// after an optional "$" and sign, digits with thousands characters only in groups of three (after a
// first group of one to three digits), then at most one decimal character with its digits. What
// follows the digits and separators is not looked at, and a text without digits reads in every format.
bool ReadsInNumberFormat(std::string_view text, char decimalChar, char thousandsChar);

// Whether the text begins with a number: digits, perhaps after "$", a sign and separators.
bool StartsWithNumber(std::string_view text);

// The number format (0: "." decimal, 1: "," decimal) in which every amount of a file reads; the user's
// when both or neither read them all.
int GuessNumberFormat(const std::vector<std::string_view>& amounts, int userFormat);
