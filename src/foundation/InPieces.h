#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// Calls `piece(begin, end)` on consecutive pieces of [0, size), each on a thread of its own but the
// last, which the calling thread takes, and gives their answers in order once all are done. A piece
// holds at least `smallest` (below that, starting a thread costs more than the work it takes over),
// and there are at most as many as cores and kMostPieces. A piece must not throw; one whose thread
// cannot start runs on the calling thread.
template <class Piece> auto inPieces(size_t size, size_t smallest, Piece piece) {
    constexpr size_t kMostPieces = 8;
    size_t cores = std::max(1u, std::thread::hardware_concurrency());
    size_t count = std::clamp<size_t>(size / std::max<size_t>(smallest, 1), 1, std::min(cores, kMostPieces));
    auto begin = [&](size_t i) { return size * i / count; };
    std::vector<decltype(piece(size_t{}, size_t{}))> answers(count);
    {
        std::vector<std::jthread> threads;
        threads.reserve(count - 1);
        for (size_t i = 0; i + 1 < count; ++i) {
            auto run = [&, i] { answers[i] = piece(begin(i), begin(i + 1)); };
            try {
                threads.emplace_back(run);
            } catch (const std::system_error&) {
                run();
            }
        }
        answers.back() = piece(begin(count - 1), size);
    }
    return answers;
}
