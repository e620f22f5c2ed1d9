#pragma once

#include "SmallStream.h"

// A stream over a caller's bytes, which it neither copies nor frees; every write is refused.
class ReadOnlyMemoryStream : public SmallStream {
public:
    ReadOnlyMemoryStream(const void* bytes, size_t length);

    using Stream::Write;
    bool Write(const void*, size_t) override { return false; }

protected:
    bool Grow(size_t) override { return false; }
};
