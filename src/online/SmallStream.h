#pragma once

#include "Stream.h"

// A stream over one block of memory; subclasses decide where the block comes from and how it grows.
class SmallStream : public Stream {
public:
    using Stream::Write;

    size_t Length() const override { return _length; }
    bool Seek(size_t position) override;
    bool Read(const uint8_t*& bytes, size_t& count) override;
    bool ReadChar(char& c) override;
    size_t ReadCharPosition() const override { return _position; }
    bool Write(const void* bytes, size_t count) override;

    size_t Capacity() const { return _capacity; }

protected:
    // Makes the capacity at least `size`, or fails.
    virtual bool Grow(size_t size) = 0;

    uint8_t* _buffer = nullptr;
    size_t _length = 0;
    size_t _capacity = 0;
    size_t _position = 0;
};
