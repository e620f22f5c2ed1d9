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
    // Only a regular file or nothing may be at `path`: the rename would put a plain file in the place of
    // a device, FIFO or socket, so those (and folders) are refused. A symbolic link is written through
    // and stays; one to nothing is refused.
    static void writeAtomically(const std::string& path, std::span<const uint8_t> bytes, mode_t mode = 0600);
    // The same, but a file that is there keeps its permission bits; only a new one gets `mode`.
    static void writeKeepingMode(const std::string& path, std::span<const uint8_t> bytes, mode_t mode = 0600);
    // Copies the regular file `from` over `to` as writeAtomically writes, a block at a time.
    static void copyAtomically(const std::string& from, const std::string& to, mode_t mode = 0600);
    // Throws the refusal writeAtomically would throw for what is at `path`, without writing.
    static void checkReplaceable(const std::string& path);
    // Makes `path` and any missing parents; the last folder (new or not) gets mode 0700.
    static void makePrivateDirectory(const std::string& path);
};
