#include "CSgmlElementPool.h"

#include "CSgmlElement.h"

#include <algorithm>
#include <new>

namespace {
// Blocks grow from small, for the short messages of a sign-on or a profile, to a size at which a
// long statement needs few of them.
constexpr size_t kFirstBlock = 32;
constexpr size_t kLargestBlock = 1024;
} // namespace

CSgmlElementPool::~CSgmlElementPool() {
    // A pooled element owns nothing: its tag and text are the pool's and its children pooled too, so
    // the blocks go without a walk through them.
    for (Block& block : _blocks)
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
        void* storage = ::operator new(capacity * sizeof(CSgmlElement));
        _blocks.push_back({static_cast<CSgmlElement*>(storage), 0, capacity});
    }
    Block& block = _blocks.back();
    CSgmlElement* element = new (block.elements + block.used) CSgmlElement();
    ++block.used;
    return element;
}
