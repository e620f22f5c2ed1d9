#pragma once

#include "Value.h"

#include <vector>

// Who opened the splits sheet: takes the ten edited rows and the transaction's total on OK.
class FKSplitsTarget {
public:
    virtual ~FKSplitsTarget() = default;
    virtual void setSplitRows(const std::vector<Value::Dictionary>& rows, double total) = 0;
};
