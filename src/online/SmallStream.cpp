/*
 * Reads and writes one memory block through a single position that both share.
 */
#include "SmallStream.h"

#include <cstring>

bool SmallStream::Seek(size_t position) {
    if (position > _length) {
        _position = _length;
        return false;
    }
    _position = position;
    return true;
}

bool SmallStream::Read(const uint8_t*& bytes, size_t& count) {
    bytes = _buffer + _position;
    count = _length - _position;
    _position = _length;
    return count != 0;
}

bool SmallStream::ReadChar(char& c) {
    if (_position >= _length) return false;
    c = static_cast<char>(_buffer[_position++]);
    return true;
}

bool SmallStream::Write(const void* bytes, size_t count) {
    if (_position + count >= _capacity && !Grow(_position + count)) return false;
    // memmove allows a source that overlaps this buffer; a zero count skips it, when either
    // pointer may be null.
    if (count) std::memmove(_buffer + _position, bytes, count);
    _position += count;
    // Overwriting inside the stream keeps its length; at length 10, writing 4 bytes at 8 makes it
    // 12.
    if (_position > _length) _length = _position;
    return true;
}
