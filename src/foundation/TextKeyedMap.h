#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// A map by text that is found by a view of the text, without copying it into a string first.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
template <class V> using TextKeyedMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;
