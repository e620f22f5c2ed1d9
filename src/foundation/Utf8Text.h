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
    // A name is one line; a memo's line breaks are its own, and its tabs part words.
    enum class Kind { name, memo };
    // `bytes` as valid UTF-8 fit to be shown in a window, a menu or an alert: each byte that starts no
    // well-formed sequence becomes U+FFFD; control characters (C0, DEL, C1), the bidirectional marks,
    // embeddings, overrides and isolates, and the line and paragraph separators are dropped, so that a
    // text from outside can neither break a line nor turn the text around it. In a memo CR, LF and the
    // separators stay and a tab becomes a space. Cleaning cleaned text changes nothing.
    static std::string cleaned(std::string_view bytes, Kind kind = Kind::name);
    // The text with ASCII capitals made small: the key under which names meet that SQLite's LIKE and
    // the name finders take for one.
    static std::string asciiLowercased(std::string_view text);
};
