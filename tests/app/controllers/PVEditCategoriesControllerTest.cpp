/*
 * Tests the category editor's controller on a real document file in a scratch folder, with
 * FakeCategoriesView in place of the window. A test selects a category, calls a controller action,
 * and then compares three places: what the view was told, the tree the controller reports, and the
 * rows in the database. Identifiers tie these together, with 0 standing for the root of the tree
 * and for no selection, and -1 for "no parent" in the pop-up. The controller must also follow
 * changes made directly through the document or a record.
 */
#include "PVEditCategoriesController.h"
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "PVEditCategoriesView.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

namespace {
class FakeCategoriesView : public PVEditCategoriesView {
public:
    void reloadData() override { ++reloads; }
    int64_t selectedCategory() const override { return selected; }
    void selectCategory(int64_t identifier, int64_t parent) override {
        selected = identifier;
        // A new subcategory is visible only if its parent is open, so the parent is noted as
        // expanded. Top-level categories come with parent 0 and need nothing opened.
        if (parent) expanded.push_back(parent);
    }
    void setAddEnabled(bool enabled) override { addEnabled = enabled; }
    void setDeleteEnabled(bool enabled) override { deleteEnabled = enabled; }
    void setName(const std::string& text, bool enabled) override {
        name = text;
        nameEnabled = enabled;
    }
    void setParentItems(const std::vector<std::pair<std::string, int64_t>>& items, int64_t chosen,
                        bool enabled) override {
        parents = items;
        parentChosen = chosen;
        parentsEnabled = enabled;
    }
    void setIcon(int iconIndex) override { icon = iconIndex; }
    void showAlert(const std::string& message) override { alerts.push_back(message); }
    void refuseName(const std::string& message) override {
        alerts.push_back(message);
        // A marker for the text the user left in the field. If the controller reset the field
        // after refusing, setName would overwrite the marker and the rename test would notice.
        name = "(as typed)";
    }
    void confirmDelete(const std::string& message, std::function<void()> onDelete) override {
        asked = message;
        // Answers at once, so the deletion is complete when deleteSelected returns. Without
        // answerDelete the callback is dropped, as when the user cancels.
        if (answerDelete) onDelete();
    }

    int64_t selected = 0;
    std::vector<int64_t> expanded;
    int reloads = 0, icon = -2;
    bool addEnabled = false, deleteEnabled = false, nameEnabled = false, parentsEnabled = false;
    bool answerDelete = false;
    std::string name, asked;
    std::vector<std::pair<std::string, int64_t>> parents;
    int64_t parentChosen = 0;
    std::vector<std::string> alerts;
};

class PVEditCategoriesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The view goes in before awakeFromNib, which already sets the buttons and fields for an
        // empty selection.
        _controller.setView(&_view);
        _controller.awakeFromNib();
    }
    std::string file() const { return _folder.file("user.fkdatabase"); }
    std::string scalar(const std::string& sql) {
        // Opens a connection of its own, so the value comes from the file and not from objects in
        // memory. The query must return at least one row, as COUNT(*) does.
        return ZuSqlite::open(file())->createStatement(sql)->execute().at(0)[0];
    }
    // Does what a click does: the view's selection changes first and then the controller is told,
    // since it asks the view which category is selected. The name must exist, because the lookup
    // result is used unchecked.
    void select(const char* name) {
        _view.selected = FKDCategory::findFirstByName(name)->identifier();
        _controller.selectionDidChange();
    }
    int64_t id(const char* name) { return FKDCategory::findFirstByName(name)->identifier(); }
    std::vector<std::string> childNames(int64_t identifier) {
        std::vector<std::string> names;
        for (const auto& child : _controller.children(identifier))
            names.push_back(child->name());
        return names;
    }
    bool isTopLevel(const char* name) {
        auto top = childNames(0);
        return std::find(top.begin(), top.end(), name) != top.end();
    }

    ScratchFolder _folder;
    // Needs _folder to be built already, since file() asks it for the path. The controller comes
    // last for the same reason.
    FKDocumentDatabase _document{file()};
    FakeCategoriesView _view;
    PVEditCategoriesController _controller{_document};
};

TEST_F(PVEditCategoriesControllerTest, TheTreeIsTheTopLevelByNameWithChildrenByName) {
    std::vector<std::string> top = childNames(0);
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end()));
    EXPECT_TRUE(isTopLevel("Auto"));
    std::vector<std::string> autoChildren = childNames(id("Auto"));
    EXPECT_NE(std::find(autoChildren.begin(), autoChildren.end(), "Fuel"), autoChildren.end());
    EXPECT_TRUE(std::is_sorted(autoChildren.begin(), autoChildren.end()));
    EXPECT_EQ(_controller.parentOf(id("Fuel")), id("Auto"));
    for (const auto& name : top)
        EXPECT_NE(name.front(), '[') << "no account categories";
    // Adding is possible without a selection, where it makes a top-level category. Deleting and
    // renaming need one.
    EXPECT_TRUE(_view.addEnabled) << "nothing selected";
    EXPECT_FALSE(_view.deleteEnabled);
    EXPECT_FALSE(_view.nameEnabled);
}

TEST_F(PVEditCategoriesControllerTest, AddPutsANewCategoryUnderTheSelectedTopLevelOne) {
    select("Auto");
    EXPECT_TRUE(_view.addEnabled);
    _controller.add();
    // The controller has moved the selection to the new category, so the view's selection leads to
    // it.
    auto made = _controller.category(_view.selected);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fullName(), "Auto:New Category 1");
    EXPECT_EQ(_view.expanded.back(), id("Auto"));
    EXPECT_EQ(_view.name, "New Category 1");
    // The tree has two levels: with "Auto:New Category 1" selected, another add would need a
    // third.
    EXPECT_FALSE(_view.addEnabled) << "a subcategory is selected";
}

TEST_F(PVEditCategoriesControllerTest, TheParentPopupOffersTheOtherTopLevelCategoriesByIdentifier) {
    select("Auto");
    EXPECT_EQ(_view.parentChosen, -1);
    // Auto is top-level itself, so it is left out of its own list of possible parents and the list
    // is one shorter than the top level.
    EXPECT_EQ(_view.parents.size(), childNames(0).size() - 1);
    for (const auto& [name, identifier] : _view.parents)
        EXPECT_NE(identifier, id("Auto")) << "never its own parent";

    select("Fuel");
    EXPECT_EQ(_view.parentChosen, id("Auto"));
    // A copy, because the deletions below may make the controller replace the view's items. It
    // keeps the names and identifiers that were on offer when the pop-up was filled.
    auto items = _view.parents;
    // Another top-level category goes away through the document: the items still name theirs.
    auto gone = std::find_if(items.begin(), items.end(), [](auto& item) { return item.first != "Auto"; });
    // One item is taken from the front and one from the back, so that deleting the first shifts
    // the position of the second. Auto is skipped in both searches because Fuel still lives under
    // it.
    auto kept = std::find_if(items.rbegin(), items.rend(), [](auto& item) { return item.first != "Auto"; });
    ASSERT_NE(gone->second, kept->second);
    auto doomed = _controller.category(gone->second);
    // Subcategories go first, so that none is left below a deleted parent.
    for (const auto& child : doomed->children())
        _document.deleteCategory(child);
    _document.deleteCategory(doomed);
    // An index into the old items would now point at a neighbour, whereas the identifier still
    // finds the category whose name was shown.
    _controller.setParent(kept->second);
    EXPECT_EQ(FKDCategory::findFirstByName("Fuel")->parent()->name(), kept->first);

    _controller.setParent(-1);
    EXPECT_EQ(FKDCategory::findFirstByName("Fuel")->parent(), nullptr);
    EXPECT_TRUE(isTopLevel("Fuel"));
}

TEST_F(PVEditCategoriesControllerTest, ACategoryReachedAsItsOwnParentChangesNothing) {
    select("Auto");
    _controller.setParent(id("Auto"));
    EXPECT_EQ(FKDCategory::findFirstByName("Auto")->parent(), nullptr);
    EXPECT_TRUE(isTopLevel("Auto"));
    // A top-level category may be stored with a null parent or with 0, and COALESCE accepts both.
    // A category saved as its own parent would vanish from the tree, as nothing above would lead
    // to it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Auto' AND COALESCE(parent_id, 0) = 0"),
              "1");
}

TEST_F(PVEditCategoriesControllerTest, RenamingRefusesWhatIsNoCategoryName) {
    struct Case {
        std::string name;
        std::string refusal;
    } cases[] = {
        {"[Savings]", "A category name must not begin with \"[\"."},
        {std::string(33, 'x'),
         "That is not a valid category name. A category name must not be more than 32 characters long."},
        {"", "A category name must not be empty."},
        {"Gifts & Co", ""},
    };
    // The accepted name has to come last: each round selects "Fuel" by name, and after the
    // successful rename that name is gone. The 33 characters are one more than the limit of 32.
    for (const auto& c : cases) {
        select("Fuel");
        _view.alerts.clear();
        _controller.setName(c.name);
        if (c.refusal.empty()) {
            EXPECT_TRUE(_view.alerts.empty()) << c.name;
            EXPECT_EQ(_controller.category(_view.selected)->fullName(), "Auto:Gifts & Co");
        } else {
            EXPECT_EQ(_view.alerts, std::vector<std::string>{c.refusal}) << c.name;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Fuel'"), "1") << c.name;
            EXPECT_EQ(_view.name, "(as typed)") << "the field keeps what was typed";
            EXPECT_TRUE(isTopLevel("Auto"));
        }
    }
}

TEST_F(PVEditCategoriesControllerTest, DeleteRefusesAParentAndClearsALeafFromItsTransactions) {
    select("Auto");
    // Consent is given in advance, so if Auto survives it is due to the refusal. The empty
    // question further down shows that the check comes before asking.
    _view.answerDelete = true;
    _controller.deleteSelected();
    EXPECT_EQ(_view.alerts,
              std::vector<std::string>{"You can't delete a category that has subcategories. Delete "
                                       "the subcategories first and then try again."});
    EXPECT_TRUE(_view.asked.empty());

    auto fuel = FKDCategory::findFirstByName("Fuel");
    auto t = FKDTransaction::createTransaction(FKDAccount::findFirstByName("Checking"));
    t->setCategory(fuel);
    // The category is put on the split as well as on the transaction, because each is stored in
    // its own table and deletion has to clear both.
    t->updateSplitAtIndex(0, fuel, nullptr, std::nullopt, 2.0);
    t->save();
    std::string fuelId = std::to_string(fuel->identifier());
    select("Fuel");
    _controller.deleteSelected();
    EXPECT_EQ(_view.asked, "Are you sure you want to delete the \"Fuel\" category?");
    // Nothing is selected after a deletion, so a second click on delete cannot hit a neighbouring
    // category.
    EXPECT_EQ(_view.selected, 0);
    EXPECT_TRUE(fuel->deleted());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE category_id = " + fuelId), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM splits WHERE category_id = " + fuelId), "0");
    auto autoChildren = childNames(id("Auto"));
    EXPECT_EQ(std::find(autoChildren.begin(), autoChildren.end(), "Fuel"), autoChildren.end());
}

TEST_F(PVEditCategoriesControllerTest, ACategoryDeletedElsewhereLeavesTheTreeAndComesBackWhenUndeleted) {
    auto hobbies = _document.createCategory("Hobbies", nullptr);
    _controller.reloadData();
    select("Hobbies");
    ASSERT_TRUE(_view.deleteEnabled);
    hobbies->deleteRecord(); // not through the editor or the document's list operations
    EXPECT_FALSE(isTopLevel("Hobbies"));
    // The document's own tree must drop the record too, not just the controller's view of it.
    EXPECT_EQ(std::count(_document.categoriesTree().begin(), _document.categoriesTree().end(), hobbies), 0);
    EXPECT_EQ(_view.selected, 0);
    EXPECT_FALSE(_view.deleteEnabled);
    hobbies->undelete();
    // Undeleting the same record brings it back without a reload, so the controller has to react
    // to both changes.
    EXPECT_TRUE(isTopLevel("Hobbies"));
}

TEST_F(PVEditCategoriesControllerTest, AChosenIconIsSaved) {
    select("Fuel");
    _controller.setIconFromIndex(19);
    EXPECT_EQ(_view.icon, 19);
    EXPECT_EQ(scalar("SELECT icon_index FROM categories WHERE name = 'Fuel'"), "19");
}
} // namespace
