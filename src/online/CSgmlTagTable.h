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

private:
    // A hash index over the rows, built at the first lookup: a message has a tag every few bytes.
    void BuildIndex() const;

    mutable std::atomic<bool> _indexReady{false};
    mutable std::once_flag _indexBuilt;
    mutable std::vector<uint32_t> _slots; // row index + 1 in each used slot; 0 when empty
    mutable size_t _slotMask = 0;
};
