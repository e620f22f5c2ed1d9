#pragma once

#include <string>

// Orders names blind to case: negative, zero or positive.
int FKDCompareNames(const std::string& a, const std::string& b);

template <class T> int FKDCompareValues(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }
