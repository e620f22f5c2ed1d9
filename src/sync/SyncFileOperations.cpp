/*
 * Looks up, copies and renames files for the sync; a move falls back on the copy where a rename
 * cannot reach.
 */
#include "SyncFileOperations.h"

#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

bool SyncFileOperations::exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void SyncFileOperations::copy(const std::string& from, const std::string& to) {
    AtomicFile::copyAtomically(from, to);
}

void SyncFileOperations::move(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return;
    if (errno != EXDEV) throw std::system_error(errno, std::generic_category(), "moving " + from);
    // The source is removed only after the copy succeeded, so a copy that throws leaves it
    // untouched.
    copy(from, to);
    std::filesystem::remove(from);
}
