/*
 * Turns a name into one path component by replacing characters and then limiting its length, and
 * tests containment by comparing two resolved paths element by element. A cut name ends in a hash
 * of the uncut one. A path that cannot be resolved counts as outside.
 */
#include "SafePath.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>

namespace {
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// FNV-1a: the same name gives the same hash in every build, so a cut path stays where it was.
uint32_t stableHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// Absolute, with the links of the existing part resolved and no trailing separator; empty on failure.
std::filesystem::path resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path, error);
    if (!error) result = std::filesystem::weakly_canonical(result, error);
    if (error || path.empty()) return {};
    // A trailing separator would leave an empty last element, and "/data/" would then not match
    // the start of "/data/x".
    return result.has_filename() ? result : result.parent_path();
}
} // namespace

std::string SafePath::component(std::string_view name) {
    std::string result(name);
    std::replace(result.begin(), result.end(), '/', '_');
    std::replace(result.begin(), result.end(), '\0', '_');
    // For a name of dots alone the search finds nothing, and min() turns that into the whole
    // length: ".." becomes "__".
    std::fill_n(result.begin(), std::min(result.find_first_not_of('.'), result.size()), '_');
    return result.empty() ? "_" : shortened(result, kMaxComponentLength);
}

std::string SafePath::shortened(std::string_view name, size_t maxLength) {
    if (name.size() <= maxLength) return std::string(name);
    std::string suffix = fmt::format("~{:08x}", stableHash(name));
    // The suffix takes 9 bytes, so a limit of 100 leaves at most 91 for the name.
    size_t cut = maxLength - std::min(maxLength, suffix.size());
    // name[cut] is the first byte dropped; while it continues a character, the cut moves back to
    // before that character's lead byte.
    while (cut > 0 && isContinuationByte(name[cut]))
        --cut;
    return std::string(name.substr(0, cut)) + suffix;
}

bool SafePath::isInside(const std::string& path, const std::string& folder) {
    std::filesystem::path base = resolved(folder);
    std::filesystem::path target = resolved(path);
    if (base.empty() || target.empty()) return false;
    // Whole elements are compared, so "/data2/x" is not inside "/data". Equal paths use up both
    // ranges and give false.
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b == base.end() && t != target.end();
}
