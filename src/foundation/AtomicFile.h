#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

// Files the program rewrites are replaced whole, so that a crash or a full disk leaves either the old
// file or the new one. Failures throw std::system_error carrying the errno text.
class AtomicFile {
public:
    // Writes `bytes` to a temporary file in the same folder, syncs it and renames it over `path`, then
    // syncs the folder. The file gets exactly `mode`. On failure the old file is untouched and the
    // temporary file is gone.
    static void writeAtomically(const std::string& path, std::span<const uint8_t> bytes, mode_t mode = 0600);
    // Makes `path` and any missing parents; the last folder (new or not) gets mode 0700.
    static void makePrivateDirectory(const std::string& path);
};
