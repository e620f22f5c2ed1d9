/*
 * Moves a descriptor's ownership between objects, leaving -1 in the source so that only the new
 * owner closes it.
 */
#include "TempFile.h"

#include <unistd.h>
#include <utility>

TempFile::TempFile(TempFile&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _path(std::move(other._path)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        // Overwriting _fd without this would leak the descriptor held so far.
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
        _path = std::move(other._path);
    }
    return *this;
}

TempFile::~TempFile() {
    if (_fd >= 0) ::close(_fd);
}
