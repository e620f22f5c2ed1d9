#include "SafePath.h"

#include <algorithm>
#include <filesystem>

namespace {
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Absolute, with the links of the existing part resolved and no trailing separator; empty on failure.
std::filesystem::path resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path, error);
    if (!error) result = std::filesystem::weakly_canonical(result, error);
    if (error || path.empty()) return {};
    return result.has_filename() ? result : result.parent_path();
}
} // namespace

std::string SafePath::component(std::string_view name) {
    std::string result(name);
    std::replace(result.begin(), result.end(), '/', '_');
    std::replace(result.begin(), result.end(), '\0', '_');
    std::fill_n(result.begin(), std::min(result.find_first_not_of('.'), result.size()), '_');
    if (result.size() > kMaxComponentLength) {
        size_t cut = kMaxComponentLength;
        while (cut > 0 && isContinuationByte(result[cut]))
            --cut;
        result.resize(cut);
    }
    return result.empty() ? "_" : result;
}

bool SafePath::isInside(const std::string& path, const std::string& folder) {
    std::filesystem::path base = resolved(folder);
    std::filesystem::path target = resolved(path);
    if (base.empty() || target.empty()) return false;
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b == base.end() && t != target.end();
}
