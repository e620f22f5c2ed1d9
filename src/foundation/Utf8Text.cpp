/*
 * Converts between UTF-8 bytes and code points, and filters text through both directions.
 * cleaned() copies runs of printable ASCII directly, passes the rest through decode(), drops or
 * replaces characters by kind, and writes the survivors with append(). Progress is by whole
 * sequences, or by one byte where decoding fails.
 */
#include "Utf8Text.h"

#include <array>
#include <cstdint>

namespace {
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool isLineBreak(char32_t c) {
    return c == '\r' || c == '\n' || c == 0x2028 || c == 0x2029;
}

// The Unicode bidirectional formatting characters, and the separators that break a line.
bool isLayoutControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}
} // namespace

std::optional<Utf8Text::Decoded> Utf8Text::decode(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};
    // A length of 0 marks a continuation byte (0x80 to 0xBF), which cannot start a sequence.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
    // starts as 2, becomes 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return Decoded{c, length};
}

// The caller must pass a valid code point; surrogates and values past U+10FFFF are not checked.
void Utf8Text::append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Text::cleaned(std::string_view bytes, Kind kind) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        // A run of printable ASCII, most of nearly every text, stays as it is.
        size_t plain = 0;
        // Bytes from 0x80 up end the run whether char is signed (they are negative) or unsigned
        // (they exceed 0x7F).
        while (plain < bytes.size() && bytes[plain] >= 0x20 && bytes[plain] < 0x7F)
            ++plain;
        out.append(bytes.substr(0, plain));
        bytes.remove_prefix(plain);
        if (bytes.empty()) break;
        std::optional<Decoded> d = decode(bytes);
        char32_t c = d ? d->character : kReplacementCharacter;
        bool memo = kind == Kind::memo;
        // Tabs and line breaks are tested before the general filter, since isControl() or
        // isLayoutControl() would drop them.
        if (memo && c == '\t')
            out += ' ';
        else if ((memo && isLineBreak(c)) || !(isControl(c) || isLayoutControl(c)))
            append(out, c);
        // Skipping one byte after a failure lets the next be tried as a start: E2 82 41 gives two
        // U+FFFD and then "A".
        bytes.remove_prefix(d ? d->length : 1);
    }
    return out;
}

std::string Utf8Text::asciiLowercased(std::string_view text) {
    std::string lowered(text);
    // Bytes outside A to Z are untouched, so multi-byte characters and the length stay as they
    // were.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}
