#include "CSgmlTagTable.h"

#include <cstring>

namespace {
constexpr size_t kHeadBytes = 8;

uint64_t load(const char* bytes, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

uint64_t byteAt(const char* bytes, size_t at) {
    return static_cast<uint64_t>(static_cast<unsigned char>(bytes[at])) << (8 * at);
}

// The first eight bytes of a name, zero beyond its end, read in at most two loads: a message has a
// tag every few bytes, and most tags are short. Overlapping loads put each byte in its own place.
inline uint64_t headOf(std::string_view name) {
    const char* bytes = name.data();
    size_t size = name.size();
    if (size >= kHeadBytes) return load(bytes, kHeadBytes);
    if (size >= 4) return load(bytes, 4) | load(bytes + size - 4, 4) << (8 * (size - 4));
    if (size > 0) return byteAt(bytes, 0) | byteAt(bytes, size / 2) | byteAt(bytes, size - 1);
    return 0;
}

// A longer name is read eight bytes at a time, with its last eight bytes loaded once more.
size_t hashOf(std::string_view name, uint64_t head) {
    const char* bytes = name.data();
    size_t size = name.size();
    uint64_t hash = (size ^ head) * 0x9E3779B97F4A7C15u;
    if (size > kHeadBytes) {
        for (size_t at = kHeadBytes; at + 8 <= size; at += 8)
            hash = (hash ^ load(bytes + at, 8)) * 0x9E3779B97F4A7C15u;
        hash ^= load(bytes + size - 8, 8);
    }
    hash *= 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(hash ^ (hash >> 29));
}
} // namespace

void CSgmlTagTable::BuildIndex() const {
    _rows = Table();
    size_t count = TableSize();
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    _slots.assign(size, Slot());
    _slotMask = size - 1;
    for (size_t row = 0; row < count; ++row) {
        std::string_view name = _rows[row].name;
        uint64_t head = headOf(name);
        size_t slot = hashOf(name, head) & _slotMask;
        // A name given twice keeps its first row.
        bool present = false;
        while (_slots[slot].row && !(present = _rows[_slots[slot].row - 1].name == name))
            slot = (slot + 1) & _slotMask;
        if (!present)
            _slots[slot] = {head, static_cast<uint32_t>(name.size()), static_cast<uint32_t>(row + 1)};
    }
}

int CSgmlTagTable::Lookup(std::string_view tag) const {
    size_t row = Find(tag);
    return row == kNotFound ? kUnknown : _rows[row].kind;
}

size_t CSgmlTagTable::Find(std::string_view tag) const {
    if (!_indexReady.load(std::memory_order_acquire)) {
        std::call_once(_indexBuilt, [this] { BuildIndex(); });
        _indexReady.store(true, std::memory_order_release);
    }
    uint64_t head = headOf(tag);
    for (size_t slot = hashOf(tag, head) & _slotMask; _slots[slot].row; slot = (slot + 1) & _slotMask) {
        const Slot& entry = _slots[slot];
        if (entry.head == head && entry.size == tag.size() &&
            (tag.size() <= kHeadBytes || _rows[entry.row - 1].name == tag))
            return entry.row - 1;
    }
    return kNotFound;
}
