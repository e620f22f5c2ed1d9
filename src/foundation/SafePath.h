#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Names from outside (a phone's user or device name) end up in file paths; these keep them from
// reaching outside the data folder.
class SafePath {
public:
    // Room for two components and an extension within one file name of 255 bytes.
    static constexpr size_t kMaxComponentLength = 100;

    // `name` as one path component: '/' and NUL become '_', so do leading dots (no ".", "..", or hidden
    // file); an empty name becomes "_"; a longer one is shortened() to kMaxComponentLength bytes.
    static std::string component(std::string_view name);
    // `name` when it has at most `maxLength` bytes; else cut on a UTF-8 character boundary and ended
    // with "~" and a hash of the whole name, so that two long names stay apart.
    static std::string shortened(std::string_view name, size_t maxLength);
    // Whether `path` lies below `folder`, after resolving the symbolic links of the parts that exist
    // and the "." and ".." of the rest.
    static bool isInside(const std::string& path, const std::string& folder);
};
