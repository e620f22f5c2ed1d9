#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FKDRecord;

// The parents whose children one scan of the child table reads, found by identifier for each child
// row. Row ids are dense, so a table indexed by identifier finds a parent without a search, and
// building it costs no sort: a sorted list of half a million parents, searched once per child row,
// missed the cache on most steps. Identifiers too far apart for a table fall back to that list.
class FKDWaitingParents {
public:
    struct Parent {
        int64_t identifier;
        FKDRecord* record;
        bool asked;         // named by the caller, not one of the unread
        bool fills = false; // its children are read into it
        uint32_t children = 0;
    };

    void add(int64_t identifier, FKDRecord* record, bool asked) {
        _parents.push_back({identifier, record, asked});
    }
    void reserve(size_t count) { _parents.reserve(count); }
    bool empty() const { return _parents.empty(); }
    // Ends the adding: the first parent added with an identifier stands for it.
    void index();
    Parent* find(int64_t identifier);
    std::vector<Parent>& parents() { return _parents; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    bool indexDensely();
    void sortAndMerge();

    std::vector<Parent> _parents;
    int64_t _first = 0;
    std::vector<uint32_t> _slots; // by identifier from _first; empty when the list is sorted instead
};
