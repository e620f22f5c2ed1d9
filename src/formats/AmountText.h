#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads an amount text into hundredths: an optional "$", then an optional sign, digits with thousands
// characters skipped, and at most two decimals after the decimal character (further decimal digits are
// cut, not rounded); blanks may follow. False for a text that goes on with anything else and for an
// amount beyond the range a database holds (FKAmountRange).
bool ReadAmountText(std::string_view text, char decimalChar, char thousandsChar, int64_t& value);

// ReadAmountText, giving 0 for a text it refuses.
int64_t StrToSValue64(std::string_view text, char decimalChar = '.', char thousandsChar = ',');

// Hundredths as text with `decimalChar` before the last two digits, no thousands characters and no
// leading zero: 0 is "0", 5 is ".05", -250 is "-2.50".
std::string SValue64ToStrNoGlobals(int64_t value, char decimalChar);
