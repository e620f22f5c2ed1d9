/*
 * Builds the text Write on the byte Write that subclasses supply.
 */
#include "Stream.h"

#include <cstring>

bool Stream::Write(const char* text) {
    return Write(text, std::strlen(text));
}
