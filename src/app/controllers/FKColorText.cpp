/*
 * Turns colours into fixed-length hexadecimal text and back, and keeps that text in the user
 * defaults, where a value of another type or form reads as no colour.
 */
#include "FKColorText.h"

#include "UserDefaults.h"

#include <charconv>
#include <fmt/format.h>

std::string FKColorText::textFromColor(uint32_t color) {
    // Padded with zeros, as colorFromText takes only nine characters: 0xFF gives "#000000FF".
    return fmt::format("#{:08X}", color);
}

std::optional<uint32_t> FKColorText::colorFromText(const std::string& text) {
    if (text.size() != 9 || text[0] != '#') return std::nullopt;
    uint32_t color = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data() + 1, end, color, 16);
    // Parsing must reach the end: "#12G45678" stops at the G.
    if (error != std::errc() || at != end) return std::nullopt;
    return color;
}

void FKColorText::setColor(UserDefaults& defaults, uint32_t color, const std::string& key) {
    defaults.setObject(textFromColor(color), key);
}

std::optional<uint32_t> FKColorText::colorForKey(const UserDefaults& defaults, const std::string& key) {
    Value value = defaults.objectForKey(key);
    return value.string() ? colorFromText(*value.string()) : std::nullopt;
}
