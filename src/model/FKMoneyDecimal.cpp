/*
 * Turns a double into a decimal through its shortest text; infinities and NaN become 0.
 */
#include "FKMoneyDecimal.h"

#include <charconv>
#include <cmath>

FKDecimal DecimalNumberFromDouble(double value) {
    if (!std::isfinite(value)) return FKDecimal(0);
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return FKDecimal(std::string(text, result.ptr));
}
