#include "FKRegisterSum.h"

#include <cmath>

namespace {
// Below this size neighbouring cents are distinct doubles, so a double that reads back from whole
// cents is exactly that decimal (the one DecimalNumberFromDouble gives).
constexpr double kCentsLimit = 1e13;
} // namespace

std::optional<int64_t> FKRegisterSum::wholeCents(double amount) {
    if (!(std::fabs(amount) < kCentsLimit)) return std::nullopt;
    double cents = std::nearbyint(amount * 100.0);
    if (cents / 100.0 != amount) return std::nullopt;
    return static_cast<int64_t>(cents);
}

FKDecimal FKRegisterSum::value(Mark mark, const Decimals& decimals) {
    FKDecimal cents = FKDecimal(mark.cents) / 100;
    return mark.decimal ? decimals[mark.decimal] + cents : cents;
}

FKRegisterSum::FKRegisterSum(double start, Decimals& decimals) : _decimals(decimals) {
    if (_decimals.empty()) _decimals.emplace_back(0);
    add(start, wholeCents(start));
}

void FKRegisterSum::addDecimal(double amount) {
    _decimals.push_back(_decimals[_mark.decimal] + DecimalNumberFromDouble(amount));
    _mark.decimal = static_cast<uint32_t>(_decimals.size() - 1);
}
