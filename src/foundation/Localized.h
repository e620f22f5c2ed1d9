#pragma once

#include <string>

// A user-visible text in the user's language; the English text is the key.
std::string localized(const std::string& english);
