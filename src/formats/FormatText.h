#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// The first `maxChars` characters of the UTF-8 `text`, and no more than `maxBytes` bytes; a character
// is never cut.
std::string_view Utf8Prefix(std::string_view text, size_t maxChars, size_t maxBytes = std::string_view::npos);

// Whether `text` has more than `maxChars` UTF-8 characters.
inline bool HasMoreChars(std::string_view text, size_t maxChars) {
    return Utf8Prefix(text, maxChars).size() < text.size();
}

// Copies at most `maxChars` characters of `text` into the fixed-size `field`, always NUL-terminated.
template <size_t N> void CopyText(char (&field)[N], std::string_view text, size_t maxChars) {
    std::string_view cut = Utf8Prefix(text, maxChars, N - 1);
    std::memcpy(field, cut.data(), cut.size());
    field[cut.size()] = '\0';
}

// Equality blind to ASCII case, as the file formats compare their keywords.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view text, std::string_view part);
