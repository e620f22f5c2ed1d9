/*
 * Exercises the document's shared lists: which currencies count as in use, what deleting a
 * category, class or transaction type does to the rows that refer to it, and how edits reshape the
 * category tree. The tests share a fixture that opens a document in a scratch folder, change it
 * through the model objects or the document, and check the objects in memory, the rows in the
 * file, or both. Rows are read over a second connection, so a change has to be saved before it
 * shows there.
 */
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "InternalInconsistencyException.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

namespace {
class FKDocumentListsTest : public ::testing::Test {
protected:
    // The one value of `sql` on the file, read on a connection of its own.
    std::string scalar(const std::string& sql) {
        // A query without rows makes at(0) throw, so the SQL must yield at least one; a COUNT(*)
        // does. The value comes back as text, hence comparisons with "2" and not 2.
        return ZuSqlite::open(_folder.file("user.fkdatabase"))->createStatement(sql)->execute().at(0)[0];
    }
    FKDAccount::Pointer checking() { return FKDAccount::findFirstByName("Checking"); }
    // A register transaction, a memorised one and a split, each classified by the category and class.
    void classifyThreeWays(const FKDCategory::Pointer& category, const FKDClass::Pointer& transactionClass,
                           const FKDTransactionType::Pointer& type) {
        auto plain = FKDTransaction::createTransaction(checking());
        plain->setCategory(category);
        plain->setTransactionClass(transactionClass);
        plain->setType(type);
        plain->setAmount(4.0);
        plain->save();
        // No class is set here, so the class lands on one transaction and one split, while the
        // category lands on two transactions and one split.
        auto memorised = FKDTransaction::create();
        memorised->setKind(FKDTransaction::kKindMemorized);
        memorised->setCategory(category);
        memorised->setType(type);
        memorised->save();
        auto split = FKDTransaction::createTransaction(checking());
        split->setType(type);
        split->updateSplitAtIndex(0, category, transactionClass, std::nullopt, 3.0);
        split->save();
    }

    // Declared before the document, since members are built in this order and destroyed in
    // reverse: the folder must exist before the database opens in it and outlive it.
    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
};

TEST_F(FKDocumentListsTest, ACurrencyIsInUseByAnAccountATransactionOrAsTheBase) {
    auto dollar = FKDCurrency::findFirstBySymbol("$");
    ASSERT_EQ(checking()->currency(), dollar);
    auto base = FKDCurrency::baseCurrency();
    auto pound = FKDCurrency::findFirstBySymbol("£");
    auto yen = FKDCurrency::findFirstBySymbol("¥");
    ASSERT_TRUE(pound && yen && base);
    // Were the pound the base currency, it would be in use from the start and the check before the
    // purchase would fail.
    ASSERT_NE(pound, base);
    EXPECT_TRUE(dollar->isInUse());
    EXPECT_TRUE(base->isInUse());
    EXPECT_FALSE(pound->isInUse());
    auto bought = FKDTransaction::createTransaction(checking());
    bought->setOriginalCurrency(pound);
    bought->save();
    EXPECT_TRUE(pound->isInUse());
    EXPECT_FALSE(yen->isInUse());
}

TEST_F(FKDocumentListsTest, ADeletedCategoryClassOrTypeIsForgottenEverywhere) {
    auto fuel = FKDCategory::findFirstByName("Fuel");
    auto business = _document.classes().front();
    auto eft = FKDTransactionType::findFirstByName("EFT");
    ASSERT_TRUE(fuel && business && eft);
    classifyThreeWays(fuel, business, eft);
    std::string fuelId = std::to_string(fuel->identifier());
    std::string classId = std::to_string(business->identifier());
    std::string eftId = std::to_string(eft->identifier());
    // Two and not three, as the third transaction carries the category on its split row. It also
    // shows that the zero counts below come from the deletes.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE category_id = " + fuelId), "2");

    _document.deleteCategory(fuel);
    _document.deleteClass(business);
    _document.deleteTransactionType(eft);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE category_id = " + fuelId), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM splits WHERE category_id = " + fuelId), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE transaction_class_id = " + classId), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM splits WHERE split_class_id = " + classId), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE type_id = " + eftId), "0");
    // The type is replaced, not just cleared: the three transactions made above all become
    // withdrawals.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE type_id = " +
                     std::to_string(FKDTransactionType::withdrawal()->identifier())),
              "3")
        << "EFT is a debit type";
    for (const auto& category : _document.categories())
        EXPECT_NE(category, fuel);
    for (const auto& transactionClass : _document.classes())
        EXPECT_NE(transactionClass, business);
    for (const auto& type : _document.transactionTypes())
        EXPECT_NE(type, eft);
}

TEST_F(FKDocumentListsTest, CategoriesAreCreatedAndMovedWithTheTreeRebuilt) {
    auto autoCategory = FKDCategory::findFirstByName("Auto");
    auto made = _document.createCategory(FKDCategory::defaultName(), autoCategory);
    EXPECT_EQ(made->fullName(), "Auto:New Category 1");
    EXPECT_FALSE(made->hasUnsavedChanges());
    // The two iterators come from separate calls, so this relies on categories() handing out the
    // same container each time.
    EXPECT_NE(std::find(_document.categories().begin(), _document.categories().end(), made),
              _document.categories().end());

    _document.setParent(nullptr, made);
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_NE(std::find(_document.categoriesTree().begin(), _document.categoriesTree().end(), made),
              _document.categoriesTree().end());
    // A category can't be its own parent; the refused call must leave the null parent set above
    // untouched.
    EXPECT_THROW(_document.setParent(made, made), InternalInconsistencyException);
    EXPECT_EQ(made->parent(), nullptr);

    _document.removeTopLevelCategory(made);
    EXPECT_EQ(std::find(_document.categoriesTree().begin(), _document.categoriesTree().end(), made),
              _document.categoriesTree().end());
}
} // namespace
