#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// An unsigned key in the order of `value`'s numbers (minus zero as zero), for radixSort: the sign bit
// set for the positive, every bit turned for the negative. NaN is not a key.
inline uint64_t orderedBits(double value) {
    auto bits = std::bit_cast<uint64_t>(value == 0 ? 0.0 : value);
    return bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
}

// Sorts `items` by `key(item)`, an unsigned 64-bit key, stably. Items already in order are left as
// they are; else they are laid out again once per 11 bits of the span where the keys differ. The time
// per item stays the same however many there are, where a comparison sort's grows with their
// logarithm: by a fifth from an account of 100,000 rows to one of a million.
template <class T, class Key> void radixSort(std::vector<T>& items, Key key) {
    constexpr int kDigitBits = 11;
    constexpr size_t kDigits = size_t{1} << kDigitBits;
    auto inOrder = [&](const T& a, const T& b) { return key(a) < key(b); };
    if (std::is_sorted(items.begin(), items.end(), inOrder)) return;
    uint64_t first = key(items.front()), differing = 0;
    for (const T& item : items)
        differing |= key(item) ^ first;
    std::vector<T> laidOut(items.size());
    for (int shift = std::countr_zero(differing); shift < 64 - std::countl_zero(differing);
         shift += kDigitBits) {
        auto digit = [&](const T& item) { return (key(item) >> shift) & (kDigits - 1); };
        std::array<size_t, kDigits> starts{};
        for (const T& item : items)
            ++starts[digit(item)];
        if (*std::max_element(starts.begin(), starts.end()) == items.size()) continue;
        size_t start = 0;
        for (size_t& count : starts)
            start += std::exchange(count, start);
        for (T& item : items)
            laidOut[starts[digit(item)]++] = std::move(item);
        items.swap(laidOut);
    }
}
