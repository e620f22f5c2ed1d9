#include "CSgmlElementPool.h"

#include "CSgmlElement.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

namespace {
// Blocks grow from small, for the short messages of a sign-on or a profile, to the size of a huge
// page, so that a long statement's elements fault in a page per thousands of them instead of one per
// sixty-four: faulting fresh pages in was half of reading a long statement.
constexpr size_t kFirstBlock = 32;
constexpr size_t kHugePage = 2 * 1024 * 1024;
constexpr size_t kLargestBlock = kHugePage / sizeof(CSgmlElement);

bool isHuge(size_t capacity) {
    return capacity == kLargestBlock;
}

CSgmlElement* allocateBlock(size_t capacity) {
    if (!isHuge(capacity)) return static_cast<CSgmlElement*>(::operator new(capacity * sizeof(CSgmlElement)));
    void* storage = ::operator new (kHugePage, std::align_val_t{kHugePage});
    // Only a hint: where huge pages are off, the block takes ordinary ones.
    madvise(storage, kHugePage, MADV_HUGEPAGE);
    return static_cast<CSgmlElement*>(storage);
}
} // namespace

CSgmlElementPool::~CSgmlElementPool() {
    // A pooled element owns nothing: its tag and text are the pool's and its children pooled too, so
    // the blocks go without a walk through them.
    for (Block& block : _blocks)
        if (isHuge(block.capacity))
            ::operator delete (static_cast<void*>(block.elements), std::align_val_t{kHugePage});
        else
            ::operator delete(static_cast<void*>(block.elements));
}

const std::string* CSgmlElementPool::Tag(const CSgmlTagTable& table, size_t row, std::string_view tag) {
    if (row == CSgmlTagTable::kNotFound) return &_otherTags.emplace_back(tag);
    if (row >= _tagsByRow.size()) _tagsByRow.resize(row + 1);
    KnownTag& known = _tagsByRow[row];
    const char* rowName = table.Table()[row].name.data();
    if (!known.tag) known = {rowName, std::make_unique<std::string>(tag)};
    // Another table may have been used by an earlier parse into the same document.
    if (known.rowName != rowName) return &_otherTags.emplace_back(tag);
    return known.tag.get();
}

CSgmlElement* CSgmlElementPool::New() {
    if (_blocks.empty() || _blocks.back().used == _blocks.back().capacity) {
        size_t capacity =
            _blocks.empty() ? kFirstBlock : std::min(2 * _blocks.back().capacity, kLargestBlock);
        _blocks.reserve(_blocks.size() + 1);
        _blocks.push_back({allocateBlock(capacity), 0, capacity});
    }
    Block& block = _blocks.back();
    CSgmlElement* element = new (block.elements + block.used) CSgmlElement();
    ++block.used;
    return element;
}
