#pragma once

#include <cstddef>
#include <string>

// Orders names and check numbers as people read them: blind to case, with runs of digits compared by
// their numeric value (check "9" before check "10", a number before a word). Negative, zero or positive.
int FKDCompareNames(const std::string& a, const std::string& b);

// Whether two names are one name to the text finders: equal but for the case of ASCII letters.
bool FKDSameName(const std::string& a, const std::string& b);

// Whether `text` occurs in `name`, blind to case; an empty text occurs nowhere.
bool FKDContainsText(const std::string& name, const std::string& text);

// `text` as FKDContainsText compares it: a name holds a text exactly when the name's folded form holds
// the text's folded form as bytes.
std::string FKDFoldedText(const std::string& text);

// The number of characters (code points) of a UTF-8 text, as name limits count them.
size_t FKDCharacterCount(const std::string& text);

template <class T> int FKDCompareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
