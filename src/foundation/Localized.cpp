#include "Localized.h"

// English is the only language so far: the key is the text.
std::string localized(const std::string& english) {
    return english;
}
