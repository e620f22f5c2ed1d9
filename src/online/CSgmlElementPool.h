#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSgmlElement;

// The elements that a document's parse makes, in blocks of many, so that a statement of thousands of
// entries costs a few allocations instead of one per element. The pool owns its elements: they are
// destroyed with it, in the order they were made, so a parent goes before its children.
class CSgmlElementPool {
public:
    CSgmlElementPool() = default;
    ~CSgmlElementPool();
    CSgmlElementPool(const CSgmlElementPool&) = delete;
    CSgmlElementPool& operator=(const CSgmlElementPool&) = delete;

    // A new, empty element.
    CSgmlElement* New();
    // The pool's copy of `tag`, which lives as long as the pool. `row` is the tag's row in the tag
    // table of the parse (or kNotFound), so that each known tag is copied once.
    const std::string* Tag(size_t row, std::string_view tag);

private:
    struct Block {
        CSgmlElement* elements;
        size_t used;
        size_t capacity;
    };
    std::vector<Block> _blocks;
    std::vector<std::unique_ptr<std::string>> _tagsByRow;
    std::deque<std::string> _otherTags;
};
