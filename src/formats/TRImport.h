#pragma once

#include "CUID.h"
#include "FormatLimits.h"
#include "SplitItem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using CategoryNameText = char[TextWidth(kCategoryNameChars)];

// What a transaction record holds besides its splits: its numbers, then its texts.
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
    uint8_t splitCount = 0; // split amounts read, 0 to kMaxSplits
    char payee[TextWidth(kPayeeChars)] = {};
    char memo[TextWidth(kMemoChars)] = {};
    // "[account name]" for a transfer, whose account exists; empty otherwise.
    CategoryNameText categoryName = {};
};

// One transaction as an importer reads it, before the account list turns it into a transaction.
// Texts are UTF-8.
struct TRImport : TRImportFields {
    SplitItem splits[kMaxSplits];
    CategoryNameText splitCategoryNames[kMaxSplits] = {};

    // Empties the record for the next one. A record is some ten kilobytes, nearly all of it texts that
    // are read up to their NUL only, and splits that most records lack: the numbers are zeroed, each
    // text loses its first byte, and only the splits counted and the one after them can have been
    // written.
    void Clear() {
        size_t written = std::min<size_t>(splitCount + 1u, kMaxSplits);
        std::memset(static_cast<void*>(this), 0, offsetof(TRImportFields, payee));
        payee[0] = memo[0] = categoryName[0] = '\0';
        for (size_t i = 0; i < written; ++i) {
            splits[i].category = splits[i].splitClass = CUID{};
            splits[i].amount = 0;
            splits[i].memo[0] = splitCategoryNames[i][0] = '\0';
        }
    }
};
