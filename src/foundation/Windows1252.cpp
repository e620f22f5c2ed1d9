#include "Windows1252.h"

#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {
// Bytes 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t characterOf(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

// The length of the ASCII run that starts `bytes`, which reads the same in UTF-8. Nearly all of a file
// is ASCII, so it is looked for a word at a time.
size_t asciiLength(std::string_view bytes) {
    constexpr uint64_t kHighBits = 0x8080808080808080;
    size_t length = 0;
    uint64_t word = 0;
    while (length + sizeof word <= bytes.size()) {
        std::memcpy(&word, bytes.data() + length, sizeof word);
        if ((word & kHighBits) != 0) break;
        length += sizeof word;
    }
    while (length < bytes.size() && static_cast<uint8_t>(bytes[length]) < 0x80)
        ++length;
    return length;
}

char byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    auto it = std::find(kHighControls.begin(), kHighControls.end(), c);
    return it == kHighControls.end() ? '?' : static_cast<char>(0x80 + (it - kHighControls.begin()));
}

} // namespace

std::string Windows1252::toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        size_t ascii = asciiLength(bytes);
        out.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty()) break;
        Utf8Text::append(out, characterOf(static_cast<uint8_t>(bytes.front())));
        bytes.remove_prefix(1);
    }
    return out;
}

std::string Windows1252::fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        std::optional<Utf8Text::Decoded> d = Utf8Text::decode(utf8);
        out += d ? byteOf(d->character) : '?';
        utf8.remove_prefix(d ? d->length : 1);
    }
    return out;
}
