/*
 * Keeps a record in a vector slot indexed by its key, or in a hash map when the key is negative or
 * past the vector's end. Lookup, insertion and removal choose the place by the vector's current
 * size alone, so growth must move the records it newly covers. Keys of unloaded parents gather in
 * a bitmap and a list, split by the same test, until one call takes them all.
 */
#include "ZuObjectMap.h"

#include <algorithm>
#include <bit>
#include <iterator>

const ZuObjectMap::Pointer& ZuObjectMap::find(ZuObjectKey key) const {
    static const Pointer none;
    if (key >= 0 && static_cast<size_t>(key) < _dense.size()) return _dense[key];
    if (_far.empty()) return none;
    auto entry = _far.find(key);
    return entry == _far.end() ? none : entry->second;
}

void ZuObjectMap::insert(ZuObjectKey key, Pointer record) {
    // With 10 records the limit is 2 * 10 + 1024 = 1044: key 1044 grows the vector to 1045 slots,
    // key 1045 goes to the hash map.
    if (key >= 0 && static_cast<size_t>(key) >= _dense.size() && fitsDense(key)) growTo(key + 1);
    if (key >= 0 && static_cast<size_t>(key) < _dense.size()) {
        Pointer& slot = _dense[key];
        if (!slot) ++_size;
        // The record let go may own others, whose ends must not meet a half-made slot.
        std::swap(slot, record);
        return;
    }
    auto [entry, added] = _far.try_emplace(key);
    if (added) ++_size;
    std::swap(entry->second, record);
}

bool ZuObjectMap::erase(ZuObjectKey key) {
    // Keeps the record alive until return, so its destructor runs after the slot and the count are
    // settled.
    Pointer gone;
    if (key >= 0 && static_cast<size_t>(key) < _dense.size()) {
        gone = std::move(_dense[key]);
    } else if (auto entry = _far.find(key); entry != _far.end()) {
        gone = std::move(entry->second);
        _far.erase(entry);
    }
    if (gone) --_size;
    return gone != nullptr;
}

void ZuObjectMap::clear() {
    // The records let go may own others, whose ends must meet an empty map.
    auto dense = std::exchange(_dense, {});
    auto far = std::exchange(_far, {});
    _unloadedDense.clear();
    _unloadedFar.clear();
    _size = 0;
}

void ZuObjectMap::addUnloadedParent(ZuObjectKey key) {
    if (key < 0 || static_cast<size_t>(key) >= _dense.size()) {
        _unloadedFar.push_back(key);
        return;
    }
    auto word = static_cast<size_t>(key) / 64;
    // Sized from the vector's capacity, so that after a reserve the bitmap rarely needs to grow
    // again. Key 130 sets bit 2 of word 2.
    if (word >= _unloadedDense.size()) _unloadedDense.resize(std::max(word + 1, _dense.capacity() / 64 + 1));
    _unloadedDense[word] |= uint64_t{1} << (key % 64);
}

std::vector<ZuObjectKey> ZuObjectMap::takeUnloadedParents() {
    std::vector<ZuObjectKey> keys;
    for (size_t word = 0; word < _unloadedDense.size(); ++word)
        for (uint64_t bits = _unloadedDense[word]; bits != 0; bits &= bits - 1)
            keys.push_back(static_cast<ZuObjectKey>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
    std::sort(_unloadedFar.begin(), _unloadedFar.end());
    std::unique_copy(_unloadedFar.begin(), _unloadedFar.end(), std::back_inserter(keys));
    _unloadedDense = {};
    _unloadedFar = {};
    return keys;
}

// The far records that the vector now covers move into it.
void ZuObjectMap::growTo(size_t slots) {
    _dense.resize(slots);
    for (auto entry = _far.begin(); entry != _far.end();)
        if (entry->first >= 0 && static_cast<size_t>(entry->first) < slots) {
            // The count stays as it is, since the record only changes place.
            _dense[entry->first] = std::move(entry->second);
            entry = _far.erase(entry);
        } else {
            ++entry;
        }
}
