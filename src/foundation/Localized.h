#pragma once

#include <functional>
#include <initializer_list>
#include <string>

// A user-visible text in the user's language; the English text is the key.
std::string localized(const std::string& english);

// Fills the "%@" places of a (localised) text with the values, in order.
std::string fillIn(std::string text, std::initializer_list<std::string> values);

// The application installs its translator here (Qt's tr() once the desktop exists) before it starts
// other threads; an empty function brings back the English text itself.
using LocalizedHook = std::function<std::string(const std::string& english)>;
void setLocalizedHook(LocalizedHook hook);
