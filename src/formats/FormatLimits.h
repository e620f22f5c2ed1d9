#pragma once

#include <cstddef>
#include <cstdint>

// Field lengths of the fixed-size records, in characters.
constexpr size_t kPayeeChars = 32;
constexpr size_t kMemoChars = 160;
constexpr size_t kCategoryNameChars = 65;
constexpr size_t kClassNameChars = 32;
constexpr size_t kAccountNameChars = 25;
constexpr size_t kLineChars = 256;
constexpr size_t kMaxSplits = 10;
// The largest QIF or CSV file an import reads: far beyond any real statement, small enough to hold.
constexpr int64_t kMaxImportFileBytes = int64_t{256} << 20;

// Bytes of a text field holding `chars` UTF-8 characters (up to four bytes each) and its NUL.
constexpr size_t TextWidth(size_t chars) {
    return chars * 4 + 1;
}
