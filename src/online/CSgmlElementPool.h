#pragma once

#include "CSgmlTagTable.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSgmlElement;

// The elements that a document's parse makes, in blocks of many, so that a statement of thousands of
// entries costs a few allocations instead of one per element, and the bytes their texts lie in. The
// pool owns both: they go with it, elements in the order they were made, so a parent goes before its
// children.
class CSgmlElementPool {
public:
    CSgmlElementPool() = default;
    ~CSgmlElementPool();
    CSgmlElementPool(const CSgmlElementPool&) = delete;
    CSgmlElementPool& operator=(const CSgmlElementPool&) = delete;

    // A new, empty element.
    CSgmlElement* New();
    // Where the next element comes from.
    struct Mark {
        size_t block;
        size_t used;
    };
    Mark Position() const {
        return _blocks.empty() ? Mark{0, 0} : Mark{_blocks.size() - 1, _blocks.back().used};
    }
    // Takes back the room of the elements made since `mark`, which nothing may reach any more. Room in
    // a block begun since stays taken.
    void Rewind(Mark mark) {
        if (!_blocks.empty() && mark.block == _blocks.size() - 1) _blocks.back().used = mark.used;
    }
    // The pool's copy of `tag`, which lives as long as the pool. `row` is the tag's row in `table`
    // (or kNotFound), so that each known tag is copied once.
    const std::string* Tag(const CSgmlTagTable& table, size_t row, std::string_view tag) {
        // A known tag met before, which is nearly every tag of a message, costs no call.
        if (row < _tagsByRow.size() && _tagsByRow[row].rowName == table.RowAt(row).name.data())
            return _tagsByRow[row].tag.get();
        return NewTag(table, row, tag);
    }
    // Keeps `text` (a decoded text) as long as the pool lives.
    std::string_view Keep(std::string text) { return _texts.emplace_back(std::move(text)); }
    // Keeps a copy of `bytes`: a whole message, which may be megabytes long.
    std::string_view KeepBytes(std::string_view bytes);

private:
    const std::string* NewTag(const CSgmlTagTable& table, size_t row, std::string_view tag);
    // Storage of at least `bytes` that lives as long as the pool, in huge pages from one long on.
    void* Allocate(size_t bytes);

    struct Storage {
        void* data;
        size_t bytes;
    };
    std::vector<Storage> _storage;
    struct Block {
        CSgmlElement* elements;
        size_t used;
        size_t capacity;
    };
    std::vector<Block> _blocks;
    struct KnownTag {
        const char* rowName; // where the table keeps the name, which tells one table from another
        std::unique_ptr<std::string> tag;
    };
    std::vector<KnownTag> _tagsByRow;
    std::deque<std::string> _otherTags;
    std::deque<std::string> _texts;
};
