#pragma once

#include <string>
#include <string_view>

// The one conversion between the Windows-1252 text of files and OFX messages and the UTF-8 inside.
class Windows1252 {
public:
    // Every byte has a character; the five bytes the code page leaves undefined stand for the C1
    // controls of the same number, so that any byte string survives a round trip.
    static std::string toUtf8(std::string_view bytes);
    // Characters the code page cannot hold, and bytes that are not valid UTF-8, become '?'.
    static std::string fromUtf8(std::string_view utf8);
};
