#pragma once

#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// The blocks of the records. A file's records are its bulk, made by the ten thousand as it opens, and
// of a few sizes (one per class); from the system's allocator each would cost a header, rounding and,
// in a fresh process, a page fault every dozen records. Here they lie end to end in chunks of two
// megabytes, each a huge page where the system has one to give, filled in one call: page by page, the
// kernel's own work for each page cost more than making the records. A block let go waits for the next
// record of its size; once every block is let go, as when a file closes, the chunks are filled from the
// first again, so that the next file's records lie in the order they are read. The chunks stay for the
// life of the process.
class FKDRecordArena {
public:
    static constexpr size_t kChunkSize = 2 * 1024 * 1024;

    // The process's arena; under the address sanitizer the system's allocator, so that a record used
    // after its end, or never let go, is still reported.
    static void* allocate(size_t size);
    static void deallocate(void* block, size_t size) noexcept;
    // The process's arena gives back the pages no block lies in yet: once a file is open, the rest of
    // the chunk being filled would otherwise stay resident unused.
    static void releaseUnusedPages();
    // fillAhead on the process's arena; nothing under the address sanitizer.
    static std::jthread fillPagesAhead(size_t bytes);

    FKDRecordArena() = default;
    FKDRecordArena(const FKDRecordArena&) = delete;
    // A block of `size` bytes (at most a quarter chunk), aligned for the records' members.
    void* take(size_t size);
    // `size` as it was taken.
    void give(void* block, size_t size) noexcept;
    // The pages after the last block taken; they come back, zeroed, as blocks are taken there.
    void releaseUnused();
    // Maps the chunks that blocks of `bytes` more will fill and has their pages filled on a thread of
    // its own, joined when the returned thread goes: a large file's read leaves the kernel's zeroing of
    // the pages, and its waits for huge pages, to that thread while it makes the records.
    std::jthread fillAhead(size_t bytes);

private:
    static constexpr size_t kAlignment = alignof(void*);
    static constexpr size_t kLargest = kChunkSize / 4;
    struct FreeBlock {
        FreeBlock* next;
    };
    struct FreeList {
        size_t size;
        FreeBlock* first;
    };

    static size_t rounded(size_t size) { return (size + kAlignment - 1) & ~(kAlignment - 1); }
    FreeList& freeList(size_t size);
    void nextChunk();
    std::vector<std::byte*> mapAhead(size_t bytes);
    void startOver();

    std::mutex _mutex;
    std::vector<FreeList> _free; // one per size, and the sizes are few
    std::vector<std::byte*> _chunks;
    size_t _chunk = 0; // the chunk being filled, while there is one
    std::byte* _next = nullptr;
    std::byte* _end = nullptr;
    size_t _taken = 0; // blocks not let go
};
