#include "CSgmlTagTable.h"

int CSgmlTagTable::Lookup(std::string_view tag) const {
    const Row* rows = Table();
    size_t low = 0;
    size_t high = TableSize();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        int order = tag.compare(rows[middle].name);
        if (order == 0) return rows[middle].kind;
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return kUnknown;
}
