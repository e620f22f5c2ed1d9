/*
 * Creates a growable memory stream and copies a stream's whole contents.
 */
#include "StreamFunctions.h"

#include <new>

std::unique_ptr<MacSmallStream> CreateTempSmallStream() {
    return std::unique_ptr<MacSmallStream>(new (std::nothrow) MacSmallStream);
}

std::vector<uint8_t> StreamContentsAsData(Stream& stream) {
    // Read leaves the stream at its end, so the position is saved here and restored after the
    // copy.
    size_t position = stream.ReadCharPosition();
    stream.Seek(0);
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    stream.Read(bytes, count);
    std::vector<uint8_t> data(bytes, bytes + count);
    stream.Seek(position);
    return data;
}
