#pragma once

#include <functional>
#include <string>

// A user-visible text in the user's language; the English text is the key.
std::string localized(const std::string& english);

// The application installs its translator here (Qt's tr() once the desktop exists) before it starts
// other threads; an empty function brings back the English text itself.
using LocalizedHook = std::function<std::string(const std::string& english)>;
void setLocalizedHook(LocalizedHook hook);
