#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// The slowest pace a phone may keep: an exchange may wait for its phone for a grace period plus the
// time the bytes moved so far take at the minimum rate. A phone that trickles a byte now and then
// never trips the idle time-out, but falls behind this and ends its exchange, so that the only
// exchange slot is not held for good. Time the desktop spends on its own (the merge, a question to
// the user) does not count.
class HNExchangePace {
public:
    struct Limits {
        std::chrono::milliseconds grace;
        uint64_t minimumBytesPerSecond;
    };

    explicit HNExchangePace(Limits limits) : _limits(limits) {}

    void moved(size_t bytes) { _bytesMoved += bytes; }
    void waited(std::chrono::steady_clock::duration time) { _waited += time; }
    // How much longer the exchange may wait before the phone falls behind; zero once it has.
    std::chrono::milliseconds left() const;

private:
    Limits _limits;
    uint64_t _bytesMoved = 0;
    std::chrono::steady_clock::duration _waited{0};
};
