#include "RadixSort.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <utility>

namespace {
using Item = std::pair<uint64_t, size_t>; // the key, and the item's place before the sort

// Keys drawn under `mask` and shifted, so that they differ in few bits or in all, low or high.
std::vector<Item> drawn(size_t count, uint64_t mask, int shift, unsigned seed) {
    std::mt19937_64 random(seed);
    std::vector<Item> items;
    for (size_t i = 0; i < count; ++i)
        items.emplace_back((random() & mask) << shift, i);
    return items;
}

// The same order as a stable comparison sort: equal keys keep their places' order.
TEST(RadixSortTest, SortsAsAStableSortByTheKey) {
    struct Case {
        size_t count;
        uint64_t mask;
        int shift;
    };
    const Case cases[] = {{0, ~0ull, 0},    {1, ~0ull, 0},     {2000, 7, 0}, {2000, 0xffff, 3},
                          {5000, ~0ull, 0}, {5000, 0xfff, 52}, {5000, 0, 0}, {30000, 0x3fffff, 20}};
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u}) {
            std::vector<Item> items = drawn(c.count, c.mask, c.shift, seed), expected = items;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Item& a, const Item& b) { return a.first < b.first; });
            radixSort(items, [](const Item& item) { return item.first; });
            EXPECT_EQ(items, expected) << c.count << " " << c.mask << " " << c.shift;
        }
    }
}

TEST(RadixSortTest, OrderedBitsFollowTheNumbers) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double ascending[] = {-kInfinity, -1e300, -7e8, -1.5,  -1e-300,  0.0,
                                1e-300,     1.5,    7e8,  1e300, kInfinity};
    for (size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_LT(orderedBits(ascending[i - 1]), orderedBits(ascending[i])) << ascending[i];
    EXPECT_EQ(orderedBits(-0.0), orderedBits(0.0));
}
} // namespace
