#include "CSgmlTagTable.h"

#include <cstring>

namespace {
uint64_t load(const char* bytes, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

// A message has a tag every few bytes, and most tags are short: a tag of up to eight bytes is read in
// at most two loads, a longer one eight bytes at a time with its last eight bytes loaded once more.
size_t hashOf(std::string_view name) {
    const char* bytes = name.data();
    size_t size = name.size();
    uint64_t hash = size;
    if (size >= 8) {
        for (size_t at = 0; at + 8 <= size; at += 8)
            hash = (hash ^ load(bytes + at, 8)) * 0x9E3779B97F4A7C15u;
        hash ^= load(bytes + size - 8, 8);
    } else if (size >= 4) {
        hash ^= load(bytes, 4) | load(bytes + size - 4, 4) << 32;
    } else if (size > 0) {
        hash ^= load(bytes, 1) | load(bytes + size / 2, 1) << 8 | load(bytes + size - 1, 1) << 16;
    }
    hash *= 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(hash ^ (hash >> 29));
}
} // namespace

void CSgmlTagTable::BuildIndex() const {
    const Row* rows = Table();
    size_t count = TableSize();
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    _slots.assign(size, 0);
    _slotMask = size - 1;
    for (size_t row = 0; row < count; ++row) {
        size_t slot = hashOf(rows[row].name) & _slotMask;
        // A name given twice keeps its first row.
        bool present = false;
        while (_slots[slot] && !(present = rows[_slots[slot] - 1].name == rows[row].name))
            slot = (slot + 1) & _slotMask;
        if (!present) _slots[slot] = static_cast<uint32_t>(row + 1);
    }
}

int CSgmlTagTable::Lookup(std::string_view tag) const {
    size_t row = Find(tag);
    return row == kNotFound ? kUnknown : Table()[row].kind;
}

size_t CSgmlTagTable::Find(std::string_view tag) const {
    if (!_indexReady.load(std::memory_order_acquire)) {
        std::call_once(_indexBuilt, [this] { BuildIndex(); });
        _indexReady.store(true, std::memory_order_release);
    }
    const Row* rows = Table();
    for (size_t slot = hashOf(tag) & _slotMask; _slots[slot]; slot = (slot + 1) & _slotMask)
        if (rows[_slots[slot] - 1].name == tag) return _slots[slot] - 1;
    return kNotFound;
}
