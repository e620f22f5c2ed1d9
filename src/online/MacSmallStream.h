#pragma once

#include "SmallStream.h"

// A growable stream that owns its buffer; requests are built in one.
class MacSmallStream : public SmallStream {
public:
    MacSmallStream() = default;
    ~MacSmallStream() override;
    MacSmallStream(const MacSmallStream&) = delete;
    MacSmallStream& operator=(const MacSmallStream&) = delete;

protected:
    bool Grow(size_t size) override;
};
