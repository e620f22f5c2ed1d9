#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 decoding and encoding shared by the text conversions, and the cleaning of text from a peer.
class Utf8Text {
public:
    struct Decoded {
        char32_t character;
        size_t length;
    };

    // The well-formed UTF-8 sequence at the start of non-empty `text` (no overlong forms, surrogates or
    // values past U+10FFFF), or nothing.
    static std::optional<Decoded> decode(std::string_view text);
    static void append(std::string& out, char32_t character);
    // `bytes` as valid UTF-8: each byte that starts no well-formed sequence becomes U+FFFD, and control
    // characters (C0, DEL, C1) are dropped. Cleaning cleaned text changes nothing.
    static std::string cleaned(std::string_view bytes);
    // The text with ASCII capitals made small: the key under which names meet that SQLite's LIKE and
    // the name finders take for one.
    static std::string asciiLowercased(std::string_view text);
};
