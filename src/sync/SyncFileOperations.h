#pragma once

#include <string>

// The file moves of a sync. Each puts the new file in place in one rename, so that the destination
// holds either its old contents or the new ones, never nothing; failures throw std::system_error.
class SyncFileOperations {
public:
    static bool exists(const std::string& path);
    // Copies `from` over `to` through a temporary file in the destination folder (mode 0600).
    static void copy(const std::string& from, const std::string& to);
    // Renames `from` over `to`; across file systems, copies and then removes `from`.
    static void move(const std::string& from, const std::string& to);
};
