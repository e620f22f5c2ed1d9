#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

// Says for each known tag whether it opens an aggregate or a leaf element.
class CSgmlTagTable {
public:
    enum Kind { kUnknown = 0, kAggregate = 1, kElement = 2, kMsgBody = 3 };
    struct Row {
        std::string_view name;
        int kind;
    };

    CSgmlTagTable() = default;
    CSgmlTagTable(const CSgmlTagTable&) = delete;
    CSgmlTagTable& operator=(const CSgmlTagTable&) = delete;
    virtual ~CSgmlTagTable() = default;
    virtual size_t TableSize() const = 0;
    // Rows sorted by name in ascending byte order.
    virtual const Row* Table() const = 0;

    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    // The kind of `tag`; kUnknown when the table lacks it (names are case-sensitive).
    int Lookup(std::string_view tag) const;
    // The index of the row of `tag`; kNotFound when the table lacks it.
    size_t Find(std::string_view tag) const;
    // A row that Find gave, without another call through the table.
    const Row& RowAt(size_t row) const { return _rows[row]; }

private:
    // A hash index over the rows, built at the first lookup: a message has a tag every few bytes.
    void BuildIndex() const;

    // A name's first eight bytes and its size, kept in its slot, tell most tags apart without reading
    // the row: a statement's entries have none longer.
    struct Slot {
        uint64_t head = 0;
        uint32_t size = 0;
        uint32_t row = 0; // row index + 1; 0 when the slot is empty
    };

    mutable std::atomic<bool> _indexReady{false};
    mutable std::once_flag _indexBuilt;
    mutable const Row* _rows = nullptr;
    mutable std::vector<Slot> _slots;
    mutable size_t _slotMask = 0;
};
