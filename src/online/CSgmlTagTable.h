#pragma once

#include <cstddef>
#include <string_view>

// Says for each known tag whether it opens an aggregate or a leaf element.
class CSgmlTagTable {
public:
    enum Kind { kUnknown = 0, kAggregate = 1, kElement = 2, kMsgBody = 3 };
    struct Row {
        std::string_view name;
        int kind;
    };

    virtual ~CSgmlTagTable() = default;
    virtual size_t TableSize() const = 0;
    // Rows sorted by name in ascending byte order.
    virtual const Row* Table() const = 0;

    // The kind of `tag`; kUnknown when the table lacks it (names are case-sensitive).
    int Lookup(std::string_view tag) const;
};
