/*
 * Grows the stream's heap buffer in whole steps of 4096 bytes and frees it at the end.
 */
#include "MacSmallStream.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr size_t kGrowStep = 4096;
}

MacSmallStream::~MacSmallStream() {
    std::free(_buffer);
}

bool MacSmallStream::Grow(size_t size) {
    size_t wanted = std::max(_capacity, size);
    // Rounds up to a full step: 5000 bytes become 8192, while 4096 stays 4096.
    size_t capacity = (wanted + kGrowStep - 1) / kGrowStep * kGrowStep;
    if (capacity == _capacity) return true;
    void* buffer = _buffer ? std::realloc(_buffer, capacity) : std::calloc(capacity, 1);
    // A failed realloc leaves the old block valid, so _buffer and _capacity still belong together.
    if (!buffer) return false;
    _buffer = static_cast<uint8_t*>(buffer);
    _capacity = capacity;
    return true;
}
