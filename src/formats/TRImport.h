#pragma once

#include "CUID.h"
#include "FormatLimits.h"
#include "SplitItem.h"

#include <algorithm>
#include <cstdint>

using CategoryNameText = char[TextWidth(kCategoryNameChars)];

// What a transaction record holds besides its splits.
struct TRImportFields {
    uint32_t date = 0; // local seconds since 1904
    // Hundredths after the format's sign rules: the magnitude for debit types.
    int64_t amount = 0;
    CUID type{};        // kTransTypeUnknownUID when unknown
    uint8_t status = 0; // 0 uncleared, 1 cleared, 2 reconciled
    int32_t checkNumber = 0;
    // kSplitCategoryUID when the record has splits; nil when there is none, or for a transfer.
    CUID category{};
    CUID transactionClass{};
    char payee[TextWidth(kPayeeChars)] = {};
    char memo[TextWidth(kMemoChars)] = {};
    // "[account name]" for a transfer, whose account exists; empty otherwise.
    CategoryNameText categoryName = {};
    uint8_t splitCount = 0; // split amounts read, 0 to kMaxSplits
};

// One transaction as an importer reads it, before the account list turns it into a transaction.
// Texts are UTF-8.
struct TRImport : TRImportFields {
    SplitItem splits[kMaxSplits];
    CategoryNameText splitCategoryNames[kMaxSplits] = {};

    // Empties the record for the next one. A record is some ten kilobytes, nearly all of it splits
    // that most records lack: only the splits counted and the one after them can have been written.
    void Clear() {
        size_t written = std::min<size_t>(splitCount + 1u, kMaxSplits);
        static_cast<TRImportFields&>(*this) = TRImportFields{};
        std::fill_n(splits, written, SplitItem{});
        std::fill_n(&splitCategoryNames[0][0], written * sizeof(CategoryNameText), '\0');
    }
};
