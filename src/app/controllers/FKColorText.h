#pragma once

#include <cstdint>
#include <optional>
#include <string>

class UserDefaults;

// Colours in the user defaults, as "#AARRGGBB" text; a colour is 0xAARRGGBB.
class FKColorText {
public:
    static std::string textFromColor(uint32_t color);
    // Nothing for any other text.
    static std::optional<uint32_t> colorFromText(const std::string& text);

    static void setColor(UserDefaults& defaults, uint32_t color, const std::string& key);
    // Nothing when the key holds no colour.
    static std::optional<uint32_t> colorForKey(const UserDefaults& defaults, const std::string& key);
};
