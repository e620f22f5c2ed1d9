#include "ReadOnlyMemoryStream.h"

ReadOnlyMemoryStream::ReadOnlyMemoryStream(const void* bytes, size_t length) {
    // Never written through: Write and Grow refuse.
    _buffer = static_cast<uint8_t*>(const_cast<void*>(bytes));
    _length = length;
    _capacity = length;
}
