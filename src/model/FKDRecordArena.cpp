#include "FKDRecordArena.h"

#include "InternalInconsistencyException.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSystemBlocks = true;
#else
constexpr bool kSystemBlocks = false;
#endif

FKDRecordArena& shared() {
    // Never destroyed: the exit's last destructors may still let records go.
    static auto* arena = new FKDRecordArena;
    return *arena;
}
} // namespace

void* FKDRecordArena::allocate(size_t size) {
    if (kSystemBlocks) return ::operator new(size);
    return shared().take(size);
}

void FKDRecordArena::deallocate(void* block, size_t size) noexcept {
    if (kSystemBlocks)
        ::operator delete(block);
    else
        shared().give(block, size);
}

void* FKDRecordArena::take(size_t size) {
    assertThat(size <= kLargest, "a record block fits a quarter chunk");
    size = rounded(size);
    std::lock_guard lock(_mutex);
    FreeList& list = freeList(size);
    void* block = list.first;
    if (block) {
        list.first = list.first->next;
    } else {
        if (static_cast<size_t>(_end - _next) < size) nextChunk();
        block = std::exchange(_next, _next + size);
    }
    ++_taken;
    return block;
}

void FKDRecordArena::give(void* block, size_t size) noexcept {
    size = rounded(size);
    std::lock_guard lock(_mutex);
    if (--_taken == 0) {
        startOver();
        return;
    }
    FreeList& list = freeList(size);
    list.first = new (block) FreeBlock{list.first};
}

void FKDRecordArena::startOver() {
    for (FreeList& list : _free)
        list.first = nullptr;
    _chunk = 0;
    _next = _end = nullptr;
}

FKDRecordArena::FreeList& FKDRecordArena::freeList(size_t size) {
    for (FreeList& list : _free)
        if (list.size == size) return list;
    return _free.emplace_back(FreeList{size, nullptr});
}

// The rest of the chunk before is left: it is smaller than the block asked for.
void FKDRecordArena::nextChunk() {
    if (_next) ++_chunk;
    if (_chunk == _chunks.size()) {
        void* chunk = mmap(nullptr, kChunkSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (chunk == MAP_FAILED) throw std::bad_alloc();
        _chunks.push_back(static_cast<std::byte*>(chunk));
    }
    _next = _chunks[_chunk];
    _end = _next + kChunkSize;
}
