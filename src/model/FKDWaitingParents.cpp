/*
 * Turns the collected parents into a structure that find() can search by identifier. index() tries
 * a slot table first and sorts the list when the identifiers are spread too widely; both ways keep
 * one entry per identifier. find() tells the two apart by whether _slots is empty, so index() has
 * to run after the last add() and before the first find().
 */
#include "FKDWaitingParents.h"

#include <algorithm>

void FKDWaitingParents::index() {
    if (!_parents.empty() && !indexDensely()) sortAndMerge();
}

// A table of at most a few slots per parent: row ids of one table seldom leave wider gaps.
bool FKDWaitingParents::indexDensely() {
    auto [low, high] =
        std::minmax_element(_parents.begin(), _parents.end(),
                            [](const Parent& a, const Parent& b) { return a.identifier < b.identifier; });
    uint64_t span = uint64_t(high->identifier - low->identifier) + 1;
    // For 1000 parents the table may have up to 5024 slots; a wider span goes to the sorted list.
    if (span > 4 * _parents.size() + 1024) return false;
    _first = low->identifier;
    _slots.assign(span, kNone);
    size_t kept = 0;
    for (const auto& parent : _parents) {
        auto& slot = _slots[parent.identifier - _first];
        if (slot != kNone) continue;
        slot = uint32_t(kept);
        // kept never runs ahead of the loop, so moving entries forward overwrites none still to be
        // read.
        _parents[kept++] = parent;
    }
    _parents.resize(kept);
    return true;
}

void FKDWaitingParents::sortAndMerge() {
    auto byIdentifier = [](const Parent& a, const Parent& b) { return a.identifier < b.identifier; };
    if (!std::is_sorted(_parents.begin(), _parents.end(), byIdentifier))
        std::stable_sort(_parents.begin(), _parents.end(), byIdentifier);
    // unique() keeps the first of equal neighbours, which is the first one added because the sort
    // is stable.
    _parents.erase(std::unique(_parents.begin(), _parents.end(),
                               [](const Parent& a, const Parent& b) { return a.identifier == b.identifier; }),
                   _parents.end());
}

FKDWaitingParents::Parent* FKDWaitingParents::find(int64_t identifier) {
    if (!_slots.empty()) {
        if (identifier < _first || uint64_t(identifier - _first) >= _slots.size()) return nullptr;
        uint32_t slot = _slots[identifier - _first];
        return slot == kNone ? nullptr : &_parents[slot];
    }
    auto entry = std::lower_bound(_parents.begin(), _parents.end(), identifier,
                                  [](const Parent& p, int64_t id) { return p.identifier < id; });
    return entry == _parents.end() || entry->identifier != identifier ? nullptr : &*entry;
}
