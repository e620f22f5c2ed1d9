/*
 * Checks a lookup from identifiers to waiting parent records. Parents are added in some order,
 * index() is called once after the last one, and only then does find() answer. When an identifier
 * was added twice, the first parent wins and the later ones are dropped from parents().
 */
#include "FKDWaitingParents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Makes a distinct, aligned address for each number, 48 for record(3). No record lies there, so
// the tests only compare these pointers. Numbers start at 1, as 0 would give null.
FKDRecord* record(int n) {
    return reinterpret_cast<FKDRecord*>(static_cast<uintptr_t>(n) * 16);
}

struct Case {
    const char* name;
    std::vector<int64_t> identifiers; // added in this order, the nth with record(n + 1)
};

class FKDWaitingParentsTest : public testing::TestWithParam<Case> {};

// Dense and far-apart identifiers, in order and not: each present identifier finds the first parent
// added with it, and identifiers between, before and after find nothing.
TEST_P(FKDWaitingParentsTest, FindsTheFirstParentAddedWithAnIdentifier) {
    const auto& identifiers = GetParam().identifiers;
    FKDWaitingParents waiting;
    for (size_t i = 0; i < identifiers.size(); ++i)
        waiting.add(identifiers[i], record(int(i) + 1), i % 2 == 0);
    waiting.index();
    std::vector<int64_t> distinct;
    for (size_t i = 0; i < identifiers.size(); ++i) {
        auto* found = waiting.find(identifiers[i]);
        ASSERT_NE(found, nullptr) << identifiers[i];
        // Works out the expected answer by a plain search. In {5, 3, 5, 1, 3, 8, 2} the second 5
        // must find record(1), which was added with asked set.
        size_t first = 0;
        while (identifiers[first] != identifiers[i])
            ++first;
        EXPECT_EQ(found->record, record(int(first) + 1)) << identifiers[i];
        EXPECT_EQ(found->asked, first % 2 == 0);
        if (first == i) distinct.push_back(identifiers[i]);
    }
    EXPECT_EQ(waiting.parents().size(), distinct.size());
    // Includes values below, between and beyond those added, such as the gap at 6 in the dense
    // case. One that a case does contain is skipped.
    for (int64_t absent : {int64_t(0), int64_t(6), int64_t(99), int64_t(100001), int64_t(-3), INT64_MAX}) {
        if (std::find(identifiers.begin(), identifiers.end(), absent) == identifiers.end()) {
            EXPECT_EQ(waiting.find(absent), nullptr) << absent;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Identifiers, FKDWaitingParentsTest,
                         testing::Values(Case{"DenseInOrder", {1, 2, 3, 4, 5, 7}},
                                         Case{"DenseShuffledWithRepeats", {5, 3, 5, 1, 3, 8, 2}},
                                         Case{"FarApart", {100000, 7, 3000000000, 7, 42}},
                                         Case{"FarApartInOrder", {1, 50000, 100000}}, Case{"One", {12}}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
