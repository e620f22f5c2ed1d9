#include "FKDRecordArena.h"

#include "InternalInconsistencyException.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSystemBlocks = true;
#else
constexpr bool kSystemBlocks = false;
#endif

std::byte* roundedUp(std::byte* at, size_t alignment) {
    auto address = reinterpret_cast<uintptr_t>(at);
    return at + ((alignment - address % alignment) % alignment);
}

// A chunk aligned to its size, so that it can be one huge page: mapped twice as large, the rest cut off.
std::byte* mapChunk(size_t size) {
    void* mapped = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<std::byte*>(mapped);
    std::byte* chunk = roundedUp(start, size);
    if (chunk > start) munmap(start, static_cast<size_t>(chunk - start));
    munmap(chunk + size, static_cast<size_t>(start + size - chunk));
    madvise(chunk, size, MADV_HUGEPAGE);
    return chunk;
}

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

void FKDRecordArena::releaseUnusedPages() {
    if (!kSystemBlocks) shared().releaseUnused();
}

std::jthread FKDRecordArena::fillPagesAhead(size_t bytes) {
    return kSystemBlocks ? std::jthread() : shared().fillAhead(bytes);
}

// Filling pages changes no byte in them, so the blocks taken there meanwhile keep theirs.
std::jthread FKDRecordArena::fillAhead(size_t bytes) {
    std::vector<std::byte*> chunks = mapAhead(bytes);
    if (chunks.empty()) return {};
    try {
        return std::jthread([chunks = std::move(chunks)] {
            for (std::byte* chunk : chunks)
                madvise(chunk, kChunkSize, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        return {}; // the pages come as the blocks are taken
    }
}

// The chunks after the one being filled, beyond its rest, mapped where they are not yet.
std::vector<std::byte*> FKDRecordArena::mapAhead(size_t bytes) {
    std::lock_guard lock(_mutex);
    auto rest = static_cast<size_t>(_end - _next);
    size_t first = _next ? _chunk + 1 : _chunk;
    size_t count = bytes > rest ? (bytes - rest + kChunkSize - 1) / kChunkSize : 0;
    std::vector<std::byte*> chunks;
    for (size_t i = first; i < first + count; ++i) {
        if (i == _chunks.size()) _chunks.push_back(mapChunk(kChunkSize));
        chunks.push_back(_chunks[i]);
    }
    return chunks;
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

void FKDRecordArena::releaseUnused() {
    std::lock_guard lock(_mutex);
    size_t unused = 0;
    if (_next) {
        std::byte* from = roundedUp(_next, static_cast<size_t>(sysconf(_SC_PAGESIZE)));
        if (from < _end) madvise(from, static_cast<size_t>(_end - from), MADV_DONTNEED);
        unused = _chunk + 1;
    }
    for (size_t i = unused; i < _chunks.size(); ++i)
        madvise(_chunks[i], kChunkSize, MADV_DONTNEED);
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
    if (_chunk == _chunks.size()) _chunks.push_back(mapChunk(kChunkSize));
    _next = _chunks[_chunk];
    _end = _next + kChunkSize;
    // Where the system cannot do this (before Linux 5.14), the pages come as blocks are first written.
    madvise(_next, kChunkSize, MADV_POPULATE_WRITE);
}
