/*
 * Checks which columns are shown, in what order, and how the choice survives in the user defaults.
 * A column switched back on goes behind those already shown, while the stored list is sorted by
 * tag. The tests pass storedColumns to showColumns and currentlyEnabledColumns to
 * saveColumnsPreference, so both loading and saving are covered.
 */
#include "FKRegisterColumns.h"

#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

namespace {
using Tags = std::vector<int>;

TEST(FKRegisterColumnsTest, TagsAndIdentifiersMatchBothWays) {
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag)
        EXPECT_EQ(FKRegisterColumns::tagForIdentifier(FKRegisterColumns::identifierForTag(tag)), tag);
    EXPECT_EQ(FKRegisterColumns::identifierForTag(FKRegisterColumns::kMemo), "memo");
    // Tags run from 0 to 9, so 10 is the first one outside and gets an empty identifier.
    EXPECT_EQ(FKRegisterColumns::identifierForTag(10), "");
    EXPECT_EQ(FKRegisterColumns::tagForIdentifier("uid"), -1);
}

TEST(FKRegisterColumnsTest, MemoOffThenOnAgainComesLastAndIsStoredAscending) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    FKRegisterColumns columns;
    EXPECT_EQ(FKRegisterColumns::storedColumns(defaults), std::nullopt);
    // Nothing stored yet means every column, unlike an empty list, which shows none.
    columns.showColumns(FKRegisterColumns::storedColumns(defaults));
    EXPECT_EQ(columns.shown(), (Tags{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    columns.toggleColumnByTag(FKRegisterColumns::kMemo);
    FKRegisterColumns::saveColumnsPreference(defaults, columns.currentlyEnabledColumns());
    EXPECT_EQ(FKRegisterColumns::storedColumns(defaults), (Tags{0, 1, 2, 3, 4, 5, 7, 8, 9}));

    columns.toggleColumnByTag(FKRegisterColumns::kMemo);
    FKRegisterColumns::saveColumnsPreference(defaults, columns.currentlyEnabledColumns());
    EXPECT_EQ(columns.shown(), (Tags{0, 1, 2, 3, 4, 5, 7, 8, 9, 6}));
    EXPECT_EQ(FKRegisterColumns::storedColumns(defaults), (Tags{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(FKRegisterColumnsTest, AStoredSetShowsOnlyItsValidTags) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    // 42 is no column's tag and 7 comes twice, so only 0 and 7 are left, in ascending order.
    defaults.setObject(Value(Value::Array{Value(7), Value(0), Value(42), Value(7)}),
                       FKRegisterColumns::kEnabledColumnsKey);
    FKRegisterColumns columns;
    columns.showColumns(FKRegisterColumns::storedColumns(defaults));
    EXPECT_EQ(columns.shown(), (Tags{0, 7}));
    columns.showColumns(Tags{});
    EXPECT_TRUE(columns.shown().empty());
}
} // namespace
