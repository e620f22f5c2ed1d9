#pragma once

#include <chrono>
#include <thread>

// Polls `done` until it holds or `seconds` have passed; whether it held.
template <class Done> bool waitUntil(double seconds, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
