#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class ZuBase;

// The identity-map key of a record identifier.
using ZuObjectKey = int64_t;

// One entity's live records by identifier. Row ids are dense from 1, so a record lies in a vector at
// its identifier: one pointer each instead of a hash node. An id far past the others (a row written
// with an identifier of its own) goes into a hash map, so that it costs no vector up to it.
class ZuObjectMap {
public:
    using Pointer = std::shared_ptr<ZuBase>;

    // The record held under `key`; an empty pointer for none.
    const Pointer& find(ZuObjectKey key) const;
    bool contains(ZuObjectKey key) const { return find(key) != nullptr; }
    // Holds `record` under `key`, in place of the one held there before.
    void insert(ZuObjectKey key, Pointer record);
    // Lets the record under `key` go; false when none was held.
    bool erase(ZuObjectKey key);
    // Lets go every record for which `drop(key, record)` is true; the number let go.
    template <class Drop> size_t eraseIf(Drop drop) {
        size_t before = _size;
        for (size_t key = 0; key < _dense.size(); ++key)
            if (_dense[key] && drop(static_cast<ZuObjectKey>(key), std::as_const(_dense[key]))) {
                _dense[key].reset();
                --_size;
            }
        _size -= std::erase_if(_far, [&](const auto& entry) { return drop(entry.first, entry.second); });
        return before - _size;
    }
    // Calls `visit(key, record)` for each record held: the dense ones by identifier, then the others.
    template <class Visit> void forEach(Visit visit) const {
        for (size_t key = 0; key < _dense.size(); ++key)
            if (_dense[key]) visit(static_cast<ZuObjectKey>(key), _dense[key]);
        for (const auto& [key, record] : _far)
            visit(key, record);
    }
    // The keys of records read from their rows whose children are not read yet: the first that needs
    // its children reads them for all of these in one query, as the table holds no index to look them
    // up. Keys, not records: a pass over every record to let go of a reference to each would cost a
    // large file's open a trip to memory per record.
    // The dense keys are kept as bits, as most of the file's transactions wait so for the whole session.
    void addUnloadedParent(ZuObjectKey key);
    // By key, the dense ones first; each once.
    std::vector<ZuObjectKey> takeUnloadedParents();
    // Room for the keys below `count` before they arrive, so that a large read moves no record.
    void reserve(size_t count) { _dense.reserve(count); }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    void clear();

private:
    // The vector grows to a key that lies within this many slots past the records it would hold.
    static constexpr size_t kDenseSlack = 1024;
    bool fitsDense(ZuObjectKey key) const {
        return key >= 0 && static_cast<size_t>(key) <= 2 * _size + kDenseSlack;
    }
    void growTo(size_t slots);

    std::vector<Pointer> _dense; // at the identifier; every key below its size lies here
    std::unordered_map<ZuObjectKey, Pointer> _far;
    std::vector<uint64_t> _unloadedDense; // a bit per dense key
    std::vector<ZuObjectKey> _unloadedFar;
    size_t _size = 0;
};
