#include "FKClientUID.h"

#include "Utf8Text.h"

#include <string_view>

namespace {
constexpr size_t kParts = 11;

// The length in UTF-16 code units; a byte that starts no character counts as one.
size_t utf16Length(std::string_view text) {
    size_t length = 0;
    while (!text.empty()) {
        auto decoded = Utf8Text::decode(text);
        size_t bytes = decoded ? decoded->length : 1;
        length += decoded && decoded->character > 0xFFFF ? 2 : 1;
        text.remove_prefix(bytes);
    }
    return length;
}
} // namespace

std::string getCleintUIDfor(const std::string& login) {
    size_t length = utf16Length(login);
    if (length == 0) return "";
    std::string uid;
    for (size_t i = 0; i < kParts; ++i) {
        auto byte = static_cast<int8_t>(login[i < length ? i : length - 1]);
        uid += std::to_string(byte % 10);
    }
    return uid;
}
