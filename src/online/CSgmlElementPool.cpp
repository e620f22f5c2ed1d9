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
// What fills the pages: four pointers, a text's pointer and size, and the flags.
static_assert(sizeof(void*) != 8 || sizeof(CSgmlElement) <= 48);

bool isHuge(size_t bytes) {
    return bytes >= kHugePage;
}

size_t rounded(size_t bytes) {
    return isHuge(bytes) ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
}
} // namespace

CSgmlElementPool::~CSgmlElementPool() {
    // A pooled element owns nothing: its tag and text are the pool's and its children pooled too, so
    // the blocks go without a walk through them.
    for (const Storage& storage : _storage)
        if (isHuge(storage.bytes))
            ::operator delete (storage.data, std::align_val_t{kHugePage});
        else
            ::operator delete(storage.data);
}

void* CSgmlElementPool::Allocate(size_t bytes) {
    bytes = rounded(bytes);
    _storage.reserve(_storage.size() + 1);
    void* data = isHuge(bytes) ? ::operator new (bytes, std::align_val_t{kHugePage}) : ::operator new(bytes);
    // Only a hint: where huge pages are off, the storage takes ordinary ones.
    if (isHuge(bytes)) madvise(data, bytes, MADV_HUGEPAGE);
    _storage.push_back({data, bytes});
    return data;
}

std::string_view CSgmlElementPool::KeepBytes(std::string_view bytes) {
    if (bytes.empty()) return std::string_view("", 0);
    auto* copy = static_cast<char*>(Allocate(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), copy);
    return {copy, bytes.size()};
}

const std::string* CSgmlElementPool::NewTag(const CSgmlTagTable& table, size_t row, std::string_view tag) {
    if (row == CSgmlTagTable::kNotFound) return &_otherTags.emplace_back(tag);
    if (row >= _tagsByRow.size()) _tagsByRow.resize(row + 1);
    KnownTag& known = _tagsByRow[row];
    const char* rowName = table.RowAt(row).name.data();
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
        _blocks.push_back(
            {static_cast<CSgmlElement*>(Allocate(capacity * sizeof(CSgmlElement))), 0, capacity});
    }
    Block& block = _blocks.back();
    CSgmlElement* element = new (block.elements + block.used) CSgmlElement();
    ++block.used;
    return element;
}
