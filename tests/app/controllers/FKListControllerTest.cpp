/*
 * Checks the shared list behaviour through the classes list, with a fake table view and a real
 * scratch database. SetUp creates three classes and connects the view; the tests then edit,
 * select, add or delete through the controller and compare the visible rows with the stored
 * records. The rows are sorted by name, so an edit can move a row, and the selection has to follow
 * the record and not the row number.
 */
#include "ClassesListController.h"
#include "FKDClass.h"
#include "FKDMigrationHandler.h"
#include "FakeListView.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {
class FKListControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must exist before a class can be saved, and the classes must be saved before
        // awakeFromNib.
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        for (const char* name : {"Business", "Home", "Travel"})
            FKDClass::create({{"name", Value(name)}})->save();
        controller.setView(&view);
        controller.awakeFromNib();
    }
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        // Reads the rows the way a table does, through the row count and the cell values, so it
        // shows what the user would see.
        for (size_t row = 0; row < controller.numberOfRows(); ++row)
            shown.push_back(controller.objectValue("name", row).stringValue());
        return shown;
    }
    void select(std::vector<size_t> rows) {
        // The rows are set in the view first, because the controller is then told only that
        // something changed.
        view.selectRows(rows);
        controller.selectionDidChange();
    }

    ScratchDatabase database;
    FakeListView view;
    ClassesListController controller;
};

TEST_F(FKListControllerTest, AnEditedCellIsSavedAndStaysSelectedWhereSortingMovesIt) {
    ASSERT_EQ(names(), (std::vector<std::string>{"Business", "Home", "Travel"}));
    select({0});
    auto record = controller.selectedObjects().at(0);
    // Renaming "Business" to "Work" moves the record from row 0 to row 2.
    controller.setObjectValue(Value("Work"), "name", 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Home", "Travel", "Work"}));
    EXPECT_EQ(view.selected, (std::vector<size_t>{2}));
    EXPECT_EQ(controller.selectedObjects().at(0), record);
    EXPECT_FALSE(record->hasUnsavedChanges());
    EXPECT_EQ(FKDClass::findFirstByName("Work"), record);
}

TEST_F(FKListControllerTest, ARefusedValueChangesNothing) {
    // An empty name is refused, and row 1 keeps "Home".
    controller.setObjectValue(Value(""), "name", 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Business", "Home", "Travel"}));
    controller.setObjectValue(Value("Ignored"), "", 1); // a column without identifier
    EXPECT_EQ(names(), (std::vector<std::string>{"Business", "Home", "Travel"}));
    EXPECT_TRUE(controller.objectValue("", 1).isNull());
}

TEST_F(FKListControllerTest, ButtonsFollowTheSelection) {
    EXPECT_FALSE(view.editEnabled);
    select({1});
    EXPECT_TRUE(view.editEnabled);
    EXPECT_TRUE(view.deleteEnabled);
    // An empty selection must turn the button off again, not just leave it as it was.
    select({});
    EXPECT_FALSE(view.deleteEnabled);
}

TEST_F(FKListControllerTest, DeleteAsksInTheSingularOrPluralAndOnlyDeleteDeletes) {
    select({0, 2});
    // The delete is not confirmed yet, so the question appears while rows and records stay.
    controller.deleteSelected();
    EXPECT_EQ(view.asked, "Are you sure you want to delete theses items?");
    EXPECT_EQ(names(), (std::vector<std::string>{"Business", "Home", "Travel"}));
    EXPECT_EQ(FKDClass::classes().size(), 3u);

    view.answerDelete = true;
    controller.deleteSelected();
    EXPECT_EQ(names(), (std::vector<std::string>{"Home"}));
    EXPECT_TRUE(view.selected.empty());

    // The confirmation set above still applies, so this deletes the one class left.
    select({0});
    controller.deleteSelected();
    EXPECT_EQ(view.asked, "Are you sure you want to delete this item?");
    EXPECT_TRUE(names().empty());
}

TEST_F(FKListControllerTest, AddSavesANewRecordAndEditsItsRow) {
    controller.add();
    EXPECT_EQ(names(), (std::vector<std::string>{"Business", "Home", "Travel", "Untitled"}));
    EXPECT_EQ(view.selected, (std::vector<size_t>{3}));
    // "Untitled" sorts behind "Travel", so the new row is 3, and its first column, 0, opens for
    // editing.
    EXPECT_EQ(view.edited, (std::pair<size_t, int>{3, 0}));
    EXPECT_EQ(FKDClass::classes().size(), 4u);
}
} // namespace
