#include "FormatText.h"

#include <algorithm>
#include <cstdint>

namespace {
bool IsContinuationByte(char c) {
    return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first place from `at` on where `c` stands in either case. A character without case is found
// by the library's scan for one byte.
size_t FindNoCase(std::string_view text, char c, size_t at) {
    char lower = LowerAscii(c), upper = UpperAscii(c);
    if (lower == upper) return text.find(c, at);
    for (; at < text.size(); ++at) {
        if (text[at] == lower || text[at] == upper) return at;
    }
    return std::string_view::npos;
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

// A whole file is searched for a keyword: the search goes from one place of its first character to
// the next.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return !text.empty();
    for (size_t at = FindNoCase(text, part[0], 0);
         at != std::string_view::npos && at + part.size() <= text.size();
         at = FindNoCase(text, part[0], at + 1)) {
        if (EqualsNoCase(text.substr(at, part.size()), part)) return true;
    }
    return false;
}
