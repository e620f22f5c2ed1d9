#include "FKDClass.h"
#include "FKDMigrationHandler.h"
#include "PVClassesDataSource.h"
#include "PVComboBoxView.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Fixed values, as a live array in that order would give them.
class FixedDataSource : public PVModelDataSource {
public:
    explicit FixedDataSource(std::vector<DisplayValue> values) : _values(std::move(values)) {}

protected:
    void createDynamicArray() override {}
    std::vector<DisplayValue> currentValues() const override { return _values; }

private:
    std::vector<DisplayValue> _values;
};

struct Completion {
    const char* typed;
    const char* completed;
};

// A value that begins with the text comes before one with a later part of its path that does; the
// middle of a part matches nothing ("1" must not turn into "[Checking 1]").
TEST(PVModelDataSourceTest, CompletesWithTheFirstValueBeginningWithTheTextInItsOwnSpelling) {
    FixedDataSource source({"Albert", std::nullopt, "Alice", "Bob", "Food:Groceries"});
    for (const Completion& c :
         {Completion{"al", "Albert"}, Completion{"ali", "Alice"}, Completion{"ALI", "Alice"},
          Completion{"alx", "alx"}, Completion{"b", "Bob"}, Completion{"Albertine", "Albertine"},
          Completion{"", "Albert"}, Completion{"gro", "Food:Groceries"}, Completion{"ICE", "ICE"},
          Completion{"ood:g", "ood:g"}, Completion{"food:g", "Food:Groceries"}})
        EXPECT_EQ(source.completedString(c.typed), c.completed) << c.typed;
}

TEST(PVModelDataSourceTest, FindsAValueIgnoringCaseAndAnswersTheCountForNone) {
    FixedDataSource source({"Albert", std::nullopt, "Alice", "Bob"});
    EXPECT_EQ(source.indexOfItemWithStringValue("ALICE"), 2u);
    EXPECT_EQ(source.indexOfItemWithStringValue("Zed"), 4u);
    EXPECT_EQ(source.indexOfItemWithStringValue(""), 4u); // a missing value matches no text
    EXPECT_EQ(source.objectValueAt(0), "Albert");
    EXPECT_EQ(source.objectValueAt(1), std::nullopt);
    EXPECT_EQ(source.objectValueAt(4), std::nullopt);
}

class CountingComboBox : public PVComboBoxView {
public:
    void reloadData() override { ++reloads; }
    int reloads = 0;
};

TEST(PVClassesDataSourceTest, FollowsTheClassesInNameOrder) {
    ScratchDatabase database;
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    for (const char* name : {"Bob", "Albert", "Alice"})
        FKDClass::create({{"name", Value(name)}})->save();
    PVClassesDataSource source;
    CountingComboBox comboBox;
    ASSERT_EQ(source.numberOfItems(comboBox), 3u);
    EXPECT_EQ(source.indexOfItemWithStringValue("alice"), 1u);
    EXPECT_EQ(source.completedString("al"), "Albert");

    FKDClass::create({{"name", Value("Aaron")}})->save();
    EXPECT_GE(comboBox.reloads, 1);
    EXPECT_EQ(source.numberOfItems(), 4u);
    EXPECT_EQ(source.completedString("a"), "Aaron");
}
// A box that asked for its items and went (a cell's editor once editing ends) is not told of later
// changes; the box that asks next is.
TEST(PVClassesDataSourceTest, LetsGoOfABoxThatWent) {
    ScratchDatabase database;
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    PVClassesDataSource source;
    {
        auto gone = std::make_unique<CountingComboBox>();
        source.numberOfItems(*gone);
    }
    FKDClass::create({{"name", Value("Albert")}})->save();
    EXPECT_EQ(source.numberOfItems(), 1u);

    CountingComboBox next;
    source.numberOfItems(next);
    FKDClass::create({{"name", Value("Bob")}})->save();
    EXPECT_GE(next.reloads, 1);
}
} // namespace
