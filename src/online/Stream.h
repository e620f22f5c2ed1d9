#pragma once

#include <cstddef>
#include <cstdint>

// The byte stream that OFX messages are read from and written to.
class Stream {
public:
    virtual ~Stream() = default;

    virtual size_t Length() const = 0;
    // Moves to `position`; beyond the end it stops at the end and fails.
    virtual bool Seek(size_t position) = 0;
    // Hands out every byte from the position to the end and moves to the end; false when none is left.
    virtual bool Read(const uint8_t*& bytes, size_t& count) = 0;
    virtual bool ReadChar(char& c) = 0;
    virtual size_t ReadCharPosition() const = 0;
    virtual bool Write(const void* bytes, size_t count) = 0;

    // Writes a NUL-terminated text without its NUL.
    bool Write(const char* text);
};
