#include "FKRegisterSum.h"

#include <cmath>
#include <optional>

namespace {
// Below this size neighbouring cents are distinct doubles, so a double that reads back from whole
// cents is exactly that decimal (the one DecimalNumberFromDouble gives); the sum stays far from
// overflowing.
constexpr double kCentsLimit = 1e13;
constexpr int64_t kSumLimit = 100'000'000'000'000'000;

std::optional<int64_t> wholeCents(double amount) {
    if (!(std::fabs(amount) < kCentsLimit)) return std::nullopt;
    double cents = std::nearbyint(amount * 100.0);
    if (cents / 100.0 != amount) return std::nullopt;
    return static_cast<int64_t>(cents);
}
} // namespace

void FKRegisterSum::add(double amount) {
    auto cents = wholeCents(amount);
    if (cents && std::llabs(_cents + *cents) < kSumLimit)
        _cents += *cents;
    else
        _decimal += DecimalNumberFromDouble(amount);
}
