#pragma once

#include "FKMoneyDecimal.h"

#include <cstdint>

// A running balance, exact as decimal money. Amounts are doubles that almost always hold whole cents:
// those add up in integer cents, which costs next to nothing; the others (converted amounts, say)
// add up in a decimal beside them.
class FKRegisterSum {
public:
    explicit FKRegisterSum(double start) { add(start); }

    void add(double amount);
    FKDecimal decimal() const { return _decimal + FKDecimal(_cents) / 100; }

private:
    int64_t _cents = 0;
    FKDecimal _decimal = 0;
};
