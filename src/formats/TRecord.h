#pragma once

#include "CUID.h"
#include "FormatLimits.h"
#include "SplitItem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// One transaction as the exporters read it. Texts are UTF-8.
struct TRecord {
    uint32_t date = 0;       // local seconds since 1904
    int64_t amount = 0;      // hundredths, the magnitude: the type gives the direction
    int32_t checkNumber = 0; // 0 unless the type is a check type
    CUID category{};         // kSplitCategoryUID when the transaction has splits
    CUID transactionClass{};
    CUID type{};
    // Bit 0 pending reconcile; bits 6 and 7 the status: 0 uncleared, 1 cleared, 2 reconciled, 3 void.
    uint8_t flags = 0;
    char payee[TextWidth(kPayeeChars)] = {};
    char memo[TextWidth(kMemoChars)] = {};
    SplitItem splits[kMaxSplits]; // at each split's index; unused items are zero

    static constexpr uint8_t kVoid = 3;
    uint8_t Status() const { return flags >> 6; }

    // Empties the record for the next transaction. A record is some seven kilobytes, nearly all of it
    // splits that most transactions lack; a split item is written whole over an empty one, so an item
    // whose fields are empty is all zero already.
    void Clear() {
        std::memset(static_cast<void*>(this), 0, offsetof(TRecord, splits));
        for (SplitItem& split : splits)
            if (!split.IsEmpty()) split = SplitItem{};
    }
};
