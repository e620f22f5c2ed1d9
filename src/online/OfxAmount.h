#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// An OFX amount text in hundredths: an optional sign, then digits in which the last "." or "," is the
// decimal separator (banks write -19,78 as well as -19.78) and any earlier one groups thousands.
// Decimals beyond the second round half away from zero. None for any other text and for amounts
// beyond the range a database holds (FKAmountRange).
std::optional<int64_t> ReadOfxAmount(std::string_view text);
