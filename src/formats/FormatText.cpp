#include "FormatText.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {
bool IsContinuationByte(char c) {
    return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string_view Utf8Prefix(std::string_view text, size_t maxChars, size_t maxBytes) {
    // A text has no more characters than bytes: most fit whole without being walked.
    if (text.size() <= maxChars && text.size() <= maxBytes) return text;
    size_t end = 0;
    for (size_t chars = 0; chars < maxChars && end < text.size(); ++chars) {
        size_t next = end + 1;
        while (next < text.size() && IsContinuationByte(text[next]))
            ++next;
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// A whole file is searched for a keyword: the searcher skips ahead by up to the keyword's length.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    std::boyer_moore_horspool_searcher searcher(
        part.begin(), part.end(), [](char c) { return std::hash<char>()(LowerAscii(c)); },
        [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    return std::search(text.begin(), text.end(), searcher) != text.end();
}
