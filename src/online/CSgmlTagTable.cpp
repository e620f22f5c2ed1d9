#include "CSgmlTagTable.h"

#include <cstring>

namespace {
// Eight bytes at a time and one multiplication each: a message has a tag every few bytes.
size_t hashOf(std::string_view name) {
    uint64_t hash = name.size();
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    }
    uint64_t tail = 0;
    for (size_t shift = 0; at < name.size(); ++at, shift += 8)
        tail |= static_cast<uint64_t>(static_cast<unsigned char>(name[at])) << shift;
    hash = (hash ^ tail) * 0x9E3779B97F4A7C15u;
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
