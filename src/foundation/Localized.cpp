#include "Localized.h"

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
