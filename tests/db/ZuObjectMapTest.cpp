#include "ZuObjectMap.h"
#include "ZuBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>

namespace {
class Held : public ZuBase {};

std::shared_ptr<ZuBase> held() {
    return std::make_shared<Held>();
}

// The map's contents in key order, as forEach gives them: dense ones by key, far ones in any order.
std::map<ZuObjectKey, ZuBase*> contents(const ZuObjectMap& map) {
    std::map<ZuObjectKey, ZuBase*> seen;
    map.forEach([&](ZuObjectKey key, const std::shared_ptr<ZuBase>& record) {
        EXPECT_TRUE(seen.emplace(key, record.get()).second) << "key visited twice: " << key;
    });
    return seen;
}
} // namespace

// Keys a file gives (dense from 1), and keys that land in the hash part: far past the others,
// negative, the largest, and a far key that the vector later grows over.
TEST(ZuObjectMapTest, FindsEraseAndVisitsDenseAndFarKeys) {
    const ZuObjectKey keys[] = {1, 2, 3, 5000, -7, std::numeric_limits<int64_t>::max(), 0, 1500};
    ZuObjectMap map;
    std::map<ZuObjectKey, ZuBase*> expected;
    for (ZuObjectKey key : keys) {
        auto record = held();
        expected[key] = record.get();
        map.insert(key, record);
    }
    for (ZuObjectKey key = 4; key < 1600; ++key) {
        if (key == 1500) continue;
        auto record = held();
        expected[key] = record.get();
        map.insert(key, record);
    }
    EXPECT_EQ(map.size(), expected.size());
    EXPECT_EQ(contents(map), expected);
    for (const auto& [key, record] : expected)
        EXPECT_EQ(map.find(key).get(), record) << key;
    EXPECT_FALSE(map.contains(4999));
    EXPECT_FALSE(map.contains(-1));

    for (ZuObjectKey key : keys) {
        EXPECT_TRUE(map.erase(key)) << key;
        EXPECT_FALSE(map.erase(key)) << key;
        EXPECT_FALSE(map.contains(key)) << key;
        expected.erase(key);
    }
    EXPECT_EQ(map.size(), expected.size());
    EXPECT_EQ(contents(map), expected);
}

TEST(ZuObjectMapTest, InsertReplacesTheRecordHeldUnderItsKey) {
    ZuObjectMap map;
    for (ZuObjectKey key : {ZuObjectKey{3}, ZuObjectKey{1} << 40}) {
        auto first = held(), second = held();
        map.insert(key, first);
        map.insert(key, second);
        EXPECT_EQ(map.find(key), second);
        EXPECT_EQ(first.use_count(), 1) << "the replaced record is let go";
    }
    EXPECT_EQ(map.size(), 2u);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(3));
}

// Random inserts, erasures and eraseIf over dense and far keys, against an ordered map.
TEST(ZuObjectMapTest, AnswersAsAnOrderedMapOverRandomChanges) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        ZuObjectMap map;
        std::map<ZuObjectKey, std::shared_ptr<ZuBase>> expected;
        auto randomKey = [&]() -> ZuObjectKey {
            switch (random() % 8) {
            case 0:
                return static_cast<ZuObjectKey>(random()) * 4096; // far
            case 1:
                return -static_cast<ZuObjectKey>(random() % 100);
            default:
                return random() % 3000;
            }
        };
        for (int step = 0; step < 4000; ++step) {
            ZuObjectKey key = randomKey();
            switch (random() % 10) {
            case 0:
            case 1:
                EXPECT_EQ(map.erase(key), expected.erase(key) == 1);
                break;
            case 2: {
                ZuObjectKey modulus = 2 + random() % 50;
                auto drop = [&](ZuObjectKey k) { return k % modulus == 0; };
                size_t dropped =
                    std::erase_if(expected, [&](const auto& entry) { return drop(entry.first); });
                EXPECT_EQ(map.eraseIf([&](ZuObjectKey k, const std::shared_ptr<ZuBase>&) { return drop(k); }),
                          dropped);
                break;
            }
            default: {
                auto record = held();
                expected[key] = record;
                map.insert(key, record);
            }
            }
            ASSERT_EQ(map.size(), expected.size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(map.find(key), expected.count(key) ? expected[key] : nullptr)
                << "seed " << seed << " step " << step;
        }
        std::map<ZuObjectKey, ZuBase*> plain;
        for (const auto& [key, record] : expected)
            plain[key] = record.get();
        EXPECT_EQ(contents(map), plain) << "seed " << seed;
    }
}

// Parents waiting for their children, added as their records are read: dense keys, far ones and one
// added twice come back once each, the dense ones first, each part by key, and are then gone.
TEST(ZuObjectMapTest, UnloadedParentsComeBackOnceEachByKey) {
    const ZuObjectKey keys[] = {3, 1, 5000, 64, -7, 2, 65, 1500, 3};
    ZuObjectMap map;
    for (ZuObjectKey key : keys) {
        map.insert(key, held());
        map.addUnloadedParent(key);
    }
    EXPECT_EQ(map.takeUnloadedParents(), (std::vector<ZuObjectKey>{1, 2, 3, 64, 65, -7, 1500, 5000}));
    EXPECT_TRUE(map.takeUnloadedParents().empty());
}
