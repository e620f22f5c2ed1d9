#pragma once

#include <cstdint>
#include <optional>
#include <string>

class UserDefaults;

// What the user defaults say about how tables look.
struct FKDisplayPreferences {
    static constexpr double kDefaultFontSize = 13.0;

    // Empty when none is chosen.
    std::string fontName;
    double fontSize = kDefaultFontSize;
    // The second row colour (0xAARRGGBB); nothing leaves both to the system.
    std::optional<uint32_t> rowColor;
    bool showDecimals = true;

    // The font's name from "fontName", which the preferences write, else from "font"; the size from
    // "fontSize", 13 when that is 0 or absent.
    static FKDisplayPreferences read(const UserDefaults& defaults);
};
