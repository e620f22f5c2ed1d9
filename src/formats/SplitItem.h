#pragma once

#include "CUID.h"
#include "FormatLimits.h"

#include <cstdint>

// One split of a fixed-size transaction record.
struct SplitItem {
    CUID category{};
    CUID splitClass{};
    int64_t amount = 0; // hundredths
    char memo[TextWidth(kMemoChars)] = {};

    bool IsEmpty() const {
        return amount == 0 && memo[0] == '\0' && category == CUID{} && splitClass == CUID{};
    }
};
