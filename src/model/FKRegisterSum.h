#pragma once

#include "FKMoneyDecimal.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

// A running balance, exact as decimal money. Amounts are doubles that almost always hold whole cents:
// those add up in integer cents, which costs next to nothing; the others (converted amounts, say)
// add up in a decimal beside them. The decimals a sum has passed through are kept in a list that
// several sums may share, so that a balance as it stood after any row is two numbers.
class FKRegisterSum {
public:
    // A sum as it stood: its cents and the place of its decimal part in the list (0: none).
    struct Mark {
        int64_t cents;
        uint32_t decimal;
    };
    using Decimals = std::vector<FKDecimal>;

    // The amount in whole cents, when the double is exactly that decimal and small enough to add.
    static std::optional<int64_t> wholeCents(double amount);
    // The value of a mark taken from a sum over `decimals`.
    static FKDecimal value(Mark mark, const Decimals& decimals);

    // `decimals` outlives the sum; its first entry is zero.
    FKRegisterSum(double start, Decimals& decimals);

    // `cents` is wholeCents(amount), worked out beforehand. Whole cents, nearly every amount, add up
    // inline.
    void add(double amount, std::optional<int64_t> cents) {
        if (cents && std::llabs(_mark.cents + *cents) < kSumLimit)
            _mark.cents += *cents;
        else
            addDecimal(amount);
    }
    Mark mark() const { return _mark; }
    FKDecimal decimal() const { return value(_mark, _decimals); }

private:
    // The sum stays far from overflowing.
    static constexpr int64_t kSumLimit = 100'000'000'000'000'000;

    void addDecimal(double amount);

    Mark _mark{0, 0};
    Decimals& _decimals;
};
