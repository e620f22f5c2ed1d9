/*
 * Tests the category tree: full names, look-ups that may create, parent checks, well-known numbers
 * and the categories that stand for accounts. Names are compared blind to case, and a full name
 * holds at most one parent and one child part. Because a stored tree can contain a cycle, the
 * upward walks must end by themselves, and several tests build such cycles on purpose. These tests
 * cut the loop at the end, since loaded child lists would otherwise keep the records alive. A
 * short test of classes, which have no tree, closes the set.
 */
#include "FKDCategory.h"
#include "CUID.h"
#include "FKDAccount.h"
#include "FKDClass.h"
#include "FKDMigrationHandler.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {
class FKDCategoryTest : public ::testing::Test {
protected:
    // Creates the tables; without them no test can save, so a failure here stops the test before
    // its body runs.
    void SetUp() override { ASSERT_TRUE(FKDMigrationHandler::migrate()); }

    // Saves without checking the name, so tests can store duplicates that differ only in case or
    // parent. The parent has to be saved first.
    static FKDCategory::Pointer saved(const std::string& name, const FKDCategory::Pointer& parent = nullptr) {
        auto category = FKDCategory::create({{"name", name}});
        category->setParent(parent);
        category->save();
        return category;
    }

    // Every category reaches the top by its parents without meeting itself.
    static bool treeHasNoCycle() {
        for (const auto& category : FKDCategory::categories()) {
            // Starts with the category itself, so a loop back to it is noticed as well as one
            // further up. A repeat ends the walk at once, so the check itself cannot hang.
            std::set<const FKDCategory*> seen{category.get()};
            for (auto p = category->parent(); p; p = p->parent())
                if (!seen.insert(p.get()).second) return false;
        }
        return true;
    }

    ScratchDatabase _scratch;
};
} // namespace

TEST_F(FKDCategoryTest, FullNameShowsOneParentLevel) {
    auto autos = saved("Auto");
    auto fuel = saved("Fuel", autos);
    auto diesel = saved("Diesel", fuel);
    EXPECT_EQ(autos->fullName(), "Auto");
    EXPECT_EQ(fuel->fullName(), "Auto:Fuel");
    // Only the direct parent is shown: Diesel reads "Fuel:Diesel" and not "Auto:Fuel:Diesel".
    EXPECT_EQ(diesel->fullName(), "Fuel:Diesel");
    // A category that is its own parent is named as if it had none.
    fuel->setParent(fuel);
    EXPECT_EQ(fuel->fullName(), "Fuel");
    fuel->setParent(nullptr); // a loaded child list holding its own owner would outlive the test
}

TEST_F(FKDCategoryTest, FindOrCreateByNameMatchesBlindToCaseAndSavesNewOnes) {
    auto food = saved("Food");
    EXPECT_EQ(FKDCategory::findOrCreateByName("FOOD"), food);
    EXPECT_EQ(FKDCategory::findOrCreateByName(""), nullptr);
    auto rent = FKDCategory::findOrCreateByName("Rent");
    EXPECT_FALSE(rent->newRecord());
    EXPECT_EQ(FKDCategory::categories().size(), 2u);
}

TEST_F(FKDCategoryTest, FindOrCreateByFullNameBuildsAndReusesTheTree) {
    auto fuel = FKDCategory::findOrCreateByFullName("Auto:Fuel");
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->fullName(), "Auto:Fuel");
    EXPECT_FALSE(fuel->newRecord());
    EXPECT_FALSE(fuel->parent()->newRecord());
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("Auto:Fuel"), fuel);
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("auto:FUEL"), fuel);
    // An empty child part leaves the parent itself as the result.
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("Auto:"), fuel->parent());
    EXPECT_EQ(FKDCategory::findOrCreateByFullName(""), nullptr);
    // Five more look-ups after the first have added nothing to Auto and Fuel.
    EXPECT_EQ(FKDCategory::categories().size(), 2u);
}

// A lookup finds exactly what findOrCreateByFullName would take, and makes nothing.
TEST_F(FKDCategoryTest, FindByFullNameFindsWhatFindOrCreateWouldTake) {
    auto food = saved("Food");
    auto groceries = saved("Groceries", food);
    struct Case {
        const char* fullName;
        FKDCategory::Pointer found;
    };
    // A single name finds a category at any level, as "Groceries" shows, but a given parent must
    // match too, so "Auto:Groceries" finds nothing. An empty part on either side of the colon is
    // ignored.
    for (const Case& c : std::vector<Case>{{"Food", food},
                                           {"FOOD", food},
                                           {"Food:Groceries", groceries},
                                           {"food:GROCERIES", groceries},
                                           {"Food:", food},
                                           {":Food", food},
                                           {"Groceries", groceries},
                                           {"Food:Lunch", nullptr},
                                           {"Auto:Groceries", nullptr},
                                           {"1450.00", nullptr},
                                           {"", nullptr}})
        EXPECT_EQ(FKDCategory::findByFullName(c.fullName), c.found) << c.fullName;
    EXPECT_EQ(FKDCategory::categories().size(), 2u);
}

// An import's run of look-ups through one map keeps the rules of the single look-ups.
TEST_F(FKDCategoryTest, ANameMapFindsWhatTheTableAndItsOwnLookUpsHold) {
    auto food = saved("Food");
    // Differs from the first only in case, to show that the map keeps the earlier record and does
    // not let the later one replace it.
    saved("food");
    auto travel = saved("Travel");
    FKDCategory::Names names;
    auto lunch = FKDCategory::findOrCreateByFullName("FOOD:Lunch", names);
    EXPECT_EQ(lunch->parent(), food); // the first of the names that differ only in case
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("food:LUNCH", names), lunch);
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("Travel:Lunch", names)->parent(), travel);
    auto rent = FKDCategory::findOrCreateByFullName("Rent", names);
    EXPECT_EQ(FKDCategory::findOrCreateByName("RENT", names), rent);
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("Rent:", names), rent);
    auto madeElsewhere = saved("[Savings]");
    // A category saved by other code after the map has been in use must be added by hand, or the
    // next look-up could make a duplicate.
    names.add(madeElsewhere);
    EXPECT_EQ(FKDCategory::findOrCreateByFullName("[Savings]", names), madeElsewhere);
    // Food, food, Travel, two Lunches, Rent and [Savings] make seven; any repeated look-up that
    // created a record would raise the count.
    EXPECT_EQ(FKDCategory::categories().size(), 7u);
}

TEST_F(FKDCategoryTest, FindOrCreateByFullNameNeverMovesACategoryFromElsewhere) {
    auto home = saved("Home");
    auto homeFuel = saved("Fuel", home);
    // The only Fuel belongs to Home. Moving it would change where existing transactions are
    // counted, so a second Fuel is made under a new Auto.
    auto autoFuel = FKDCategory::findOrCreateByFullName("Auto:Fuel");
    EXPECT_NE(autoFuel, homeFuel);
    EXPECT_EQ(homeFuel->parent(), home);
    EXPECT_EQ(autoFuel->fullName(), "Auto:Fuel");
}

TEST_F(FKDCategoryTest, ImportingAutoFuelThenFuelAutoMakesNoCycle) {
    auto fuel = FKDCategory::findOrCreateByFullName("Auto:Fuel");
    // The existing Fuel serves as the parent, but the existing Auto is above it and can't also be
    // its child. A second Auto is made below Fuel, which gives the chain Auto, Fuel, Auto with
    // three separate records.
    auto autoUnderFuel = FKDCategory::findOrCreateByFullName("Fuel:Auto");
    EXPECT_TRUE(treeHasNoCycle());
    EXPECT_EQ(autoUnderFuel->parent(), fuel);
    EXPECT_EQ(fuel->parent()->parent(), nullptr);
    EXPECT_EQ(autoUnderFuel->fullName(), "Fuel:Auto");
}

TEST_F(FKDCategoryTest, ValidateNameAllowsThirtyTwoCharacters) {
    EXPECT_FALSE(FKDCategory::validateName(std::string(32, 'x')));
    // 32 characters in 33 bytes: the limit counts characters.
    EXPECT_FALSE(FKDCategory::validateName(std::string(31, 'x') + "é"));
    auto error = FKDCategory::validateName(std::string(33, 'x'));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "com.quorvane.errors");
    EXPECT_EQ(error->code, 2);
    EXPECT_EQ(error->description,
              "That is not a valid category name. A category name must not be more than 32 characters long.");
}

TEST_F(FKDCategoryTest, ValidateParentRefusesADescendant) {
    auto top = saved("Top");
    auto child = saved("Child", top);
    auto grandchild = saved("Grandchild", child);
    auto other = saved("Other");
    // A returned error means refusal. Both the direct child and the grandchild are refused, so the
    // walk must go on past the first parent.
    EXPECT_TRUE(top->validateParent(child));
    EXPECT_TRUE(top->validateParent(grandchild));
    EXPECT_EQ(top->validateParent(child)->code, 2);
    EXPECT_FALSE(child->validateParent(other));
    EXPECT_FALSE(child->validateParent(nullptr));
}

TEST_F(FKDCategoryTest, UpwardWalksStopOnAStoredCycle) {
    auto a = saved("Alpha");
    auto b = saved("Beta", a);
    a->setParent(b);
    a->save();
    auto c = saved("Gamma");
    // The walk goes from Alpha to Beta and back without ever meeting Gamma, so it needs its own
    // stop and then allows the parent.
    EXPECT_FALSE(c->validateParent(a));
    EXPECT_TRUE(a->containsText("bet"));
    EXPECT_FALSE(a->containsText("gamma"));
    a->setParent(nullptr); // loaded child lists in a cycle would outlive the test
}

// A cycle above a tail: every category on it is read once the walk reaches it, and the walk ends.
TEST_F(FKDCategoryTest, TheTextWalkReadsEveryCategoryOfACycleAboveIt) {
    auto d = saved("Delta");
    auto c = saved("Gamma", d);
    auto b = saved("Beta", c);
    auto a = saved("Alpha", b);
    // Closes the loop Beta, Gamma, Delta, Beta, with Alpha hanging below it. A walk that only
    // watched for its starting point would never end, since Alpha is not on the loop; one that
    // stopped too early would miss Delta.
    d->setParent(b);
    d->save();
    for (const char* name : {"alpha", "beta", "gamma", "delta"})
        EXPECT_TRUE(a->containsText(name)) << name;
    EXPECT_FALSE(a->containsText("zeta"));
    d->setParent(nullptr);
}

TEST_F(FKDCategoryTest, DefaultNameTakesTheFirstFreeNumber) {
    EXPECT_EQ(FKDCategory::defaultName(), "New Category 1");
    saved("New Category 1");
    // The lower-case name still takes number 2, so the first free one is 3.
    saved("new category 2");
    EXPECT_EQ(FKDCategory::defaultName(), "New Category 3");
}

TEST_F(FKDCategoryTest, WellKnownNumbersGiveUidsAndLinkTheDefaultTree) {
    auto income =
        FKDCategory::create({{"name", "Income"}, {"wellKnownUid", 300}, {"uid", Value::Data(8, 7)}});
    EXPECT_EQ(income->uid(), UID_ForWellKnownNumber(300));
    income->save();
    // The parent is only a number until linkWellKnownCategories looks it up, so the records could
    // be stored in any order before that call.
    auto salary = FKDCategory::create({{"name", "Salary"}, {"parentUid", 300}, {"wellKnownUid", 301}});
    salary->save();
    // These two have neither number nor parent number. If an absent number were read as 0, one
    // could be linked below the other.
    auto mine = saved("Mine");
    auto topLevel = saved("Top level");

    FKDCategory::linkWellKnownCategories();
    EXPECT_EQ(salary->parent(), income);
    EXPECT_EQ(topLevel->parent(), nullptr);
    EXPECT_EQ(income->parent(), nullptr);
    EXPECT_FALSE(mine->hasChildren());
    EXPECT_NE(FKDCategory::create({{"name", "X"}})->uid(), UID_ForWellKnownNumber(0));
}

TEST_F(FKDCategoryTest, AccountCategoriesLeadToTheirAccountAndStayOffTheTopLevel) {
    auto account = FKDAccount::create({{"name", "Savings"}});
    account->save();
    auto accountCategory = saved("[Savings]");
    auto food = saved("Food");
    saved("Lunch", food);
    EXPECT_TRUE(accountCategory->isAccountCategory());
    EXPECT_EQ(accountCategory->accountForCategory(), account);
    EXPECT_EQ(saved("[Gone]")->accountForCategory(), nullptr);
    // A lone bracket is too short to hold a name and must give no account.
    EXPECT_EQ(saved("[")->accountForCategory(), nullptr);
    // Lunch has a parent and the bracketed ones are account categories, which leaves Food alone.
    EXPECT_EQ(FKDCategory::parentCategories(), FKDCategory::List{food});
}

TEST_F(FKDCategoryTest, ClassesAreFlatAndFoundBlindToCase) {
    auto business = FKDClass::findOrCreateByName("Business");
    // Unlike the category look-up, this one returns a new class unsaved, and the caller has to
    // save it.
    EXPECT_TRUE(business->newRecord());
    business->save();
    EXPECT_EQ(FKDClass::findOrCreateByName("BUSINESS"), business);
    EXPECT_EQ(FKDClass::findOrCreateByName(""), nullptr);
    EXPECT_EQ(business->fullName(), "Business");
    EXPECT_FALSE(business->hasChildren());
    EXPECT_TRUE(business->containsText("sine"));
}
