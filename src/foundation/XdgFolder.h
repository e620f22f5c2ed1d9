#pragma once

#include <string>

// The user's folders as the XDG base directory rules name them.
class XdgFolder {
public:
    // $HOME, else the home folder of the user's account entry.
    static std::string home();
    // The absolute path in `variable`, else `underHome` inside the home folder (a relative or empty
    // value is ignored, as the rules require).
    static std::string path(const char* variable, const char* underHome);
};
