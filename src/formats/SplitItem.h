#pragma once

#include "CUID.h"
#include "FormatLimits.h"

#include <cstdint>
#include <cstring>

// One split of a fixed-size transaction record.
struct SplitItem {
    CUID category{};
    CUID splitClass{};
    int64_t amount = 0; // hundredths
    char memo[TextWidth(kMemoChars)] = {};

    // Asked of every split of every record an export clears: the uids are compared as numbers.
    bool IsEmpty() const {
        return amount == 0 && memo[0] == '\0' && (Word(category) | Word(splitClass)) == 0;
    }

private:
    static uint64_t Word(const CUID& uid) {
        uint64_t word;
        std::memcpy(&word, uid.data(), sizeof word);
        return word;
    }
};
