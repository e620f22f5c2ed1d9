/*
 * Looks English texts up through one replaceable process-wide hook and fills their placeholders.
 */
#include "Localized.h"

#include <initializer_list>
#include <utility>

namespace {
LocalizedHook& hook() {
    static LocalizedHook installed;
    return installed;
}
} // namespace

std::string localized(const std::string& english) {
    const auto& translate = hook();
    return translate ? translate(english) : english;
}

void setLocalizedHook(LocalizedHook translate) {
    hook() = std::move(translate);
}

std::string fillIn(std::string text, std::initializer_list<std::string> values) {
    size_t at = 0;
    for (const auto& value : values) {
        at = text.find("%@", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so a "%@" inside a value is not taken for
        // the next place.
        at += value.size();
    }
    return text;
}
