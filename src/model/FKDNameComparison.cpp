#include "FKDNameComparison.h"

#include "InternalInconsistencyException.h"

#include <algorithm>
#include <memory>
#include <unicode/coll.h>
#include <unicode/unistr.h>

namespace {
// The root collation, so that the order does not depend on the process locale; secondary strength
// ignores case, numeric collation reads digit runs as numbers.
icu::Collator& nameCollator() {
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        assertThat(c && U_SUCCESS(status), "name collator unavailable");
        c->setStrength(icu::Collator::SECONDARY);
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return c;
    }();
    return *collator;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

icu::UnicodeString folded(const std::string& text) {
    return icu::UnicodeString::fromUTF8(text).foldCase();
}
} // namespace

int FKDCompareNames(const std::string& a, const std::string& b) {
    UErrorCode status = U_ZERO_ERROR;
    return static_cast<int>(nameCollator().compareUTF8(a, b, status));
}

bool FKDSameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// ASCII texts, nearly all of them, fold by letter; the register's filter asks this of every row's texts
// at each keystroke.
bool FKDContainsText(const std::string& name, const std::string& text) {
    if (text.empty()) return false;
    if (isAscii(name) && isAscii(text))
        return std::search(name.begin(), name.end(), text.begin(), text.end(),
                           [](char x, char y) { return asciiLower(x) == asciiLower(y); }) != name.end();
    return folded(name).indexOf(folded(text)) >= 0;
}

std::string FKDFoldedText(const std::string& text) {
    std::string result;
    if (isAscii(text)) {
        result.resize(text.size());
        std::transform(text.begin(), text.end(), result.begin(), asciiLower);
    } else {
        folded(text).toUTF8String(result);
    }
    return result;
}

size_t FKDCharacterCount(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
}
