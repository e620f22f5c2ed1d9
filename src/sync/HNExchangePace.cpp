/*
 * Works out how much waiting an exchange has left from the bytes it has moved and the time it has
 * waited.
 */
#include "HNExchangePace.h"

#include <algorithm>

std::chrono::milliseconds HNExchangePace::left() const {
    using namespace std::chrono;
    // With 60 s of grace and 65536 bytes per second, 131072 bytes earn 2 s, so after 50 s of
    // waiting 12 s are left. A minimum rate of 0 counts as 1 to avoid dividing by zero.
    auto earned =
        duration<double>(double(_bytesMoved) / double(std::max<uint64_t>(_limits.minimumBytesPerSecond, 1)));
    auto allowed = duration_cast<steady_clock::duration>(_limits.grace + earned);
    // Rounding up keeps a remainder below one millisecond from reading as zero, which means fallen
    // behind.
    return std::max(ceil<milliseconds>(allowed - _waited), milliseconds(0));
}
