#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads an amount text into hundredths: an optional "$", then an optional sign, digits with thousands
// characters skipped, and at most two decimals after the decimal character (further decimals are cut,
// not rounded). The first other character ends the number. False when the digits exceed kMaxAmount.
bool ReadAmountText(std::string_view text, char decimalChar, char thousandsChar, int64_t& value);

// ReadAmountText, giving 0 for a text whose digits exceed kMaxAmount.
int64_t StrToSValue64(std::string_view text, char decimalChar = '.', char thousandsChar = ',');

// Hundredths as text with `decimalChar` before the last two digits, no thousands characters and no
// leading zero: 0 is "0", 5 is ".05", -250 is "-2.50".
std::string SValue64ToStrNoGlobals(int64_t value, char decimalChar);
