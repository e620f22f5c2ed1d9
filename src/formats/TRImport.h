#pragma once

#include "CUID.h"
#include "FormatLimits.h"
#include "SplitItem.h"

#include <cstdint>

using CategoryNameText = char[TextWidth(kCategoryNameChars)];

// One transaction as an importer reads it, before the account list turns it into a transaction.
// Texts are UTF-8.
struct TRImport {
    uint32_t date = 0; // local seconds since 1904
    // Hundredths after the format's sign rules: the magnitude for debit types.
    int64_t amount = 0;
    CUID type{};        // kTransTypeUnknownUID when unknown
    uint8_t status = 0; // 0 uncleared, 1 cleared, 2 reconciled
    int32_t checkNumber = 0;
    // kSplitCategoryUID when the record has splits; nil when there is none, or for a transfer.
    CUID category{};
    CUID transactionClass{};
    SplitItem splits[kMaxSplits];
    char payee[TextWidth(kPayeeChars)] = {};
    char memo[TextWidth(kMemoChars)] = {};
    // "[account name]" for a transfer, whose account exists; empty otherwise.
    CategoryNameText categoryName = {};
    CategoryNameText splitCategoryNames[kMaxSplits] = {};
    uint8_t splitCount = 0; // split amounts read, 0 to kMaxSplits
};
