#pragma once

#include <cmath>
#include <cstdint>

// The amounts a database holds to the cent. Its amounts are doubles, which keep every cent only
// below 2^46 (about 70 trillion); the bound stays well inside that, so that the sum of many amounts
// keeps its cents too. Typed amounts, imported files, downloads and a phone's database are all held
// to it.
class FKAmountRange {
public:
    // 9,999,999,999,999.99 in hundredths.
    static constexpr int64_t kMaxHundredths = 999'999'999'999'999;

    static constexpr bool containsHundredths(int64_t hundredths) {
        return hundredths >= -kMaxHundredths && hundredths <= kMaxHundredths;
    }
    // False for NaN and the infinities too.
    static bool contains(double amount) {
        return std::isfinite(amount) && std::fabs(amount) * 100.0 <= static_cast<double>(kMaxHundredths);
    }
};
