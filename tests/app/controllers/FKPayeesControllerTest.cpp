/*
 * Runs the payee list's controller against a real document in a scratch folder and a fake list
 * view. The fixture stores three payees, hands over the view and then wakes the controller. The
 * tests act by row number and compare three things: the names the controller returns, what the
 * view recorded, and what a lookup by name still finds.
 */
#include "FKPayeesController.h"
#include "FKDocumentDatabase.h"
#include "FakeListView.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {
class FKPayeesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Alder", "Birch", "Cedar"})
            FKDPayee::findOrCreateByName(name, true);
        _controller.setView(&_view);
        _controller.awakeFromNib();
    }
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (size_t row = 0; row < _controller.numberOfRows(); ++row)
            shown.push_back(_controller.objectValue(row));
        return shown;
    }
    void select(size_t row) {
        // The row goes into the view first, because the notice itself carries no row.
        _view.selectRows({row});
        _controller.selectionDidChange();
    }

    ScratchFolder _folder;
    // Built after the folder that holds its file and before the controller that takes its payees.
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
    FakeListView _view;
    FKPayeesController _controller{*_document.payees()};
};

TEST_F(FKPayeesControllerTest, RenamingMovesTheRowToItsPlaceAndKeepsItSelected) {
    ASSERT_EQ(names(), (std::vector<std::string>{"Alder", "Birch", "Cedar"}));
    EXPECT_FALSE(_view.editEnabled);
    select(0);
    EXPECT_TRUE(_view.editEnabled && _view.deleteEnabled);
    auto alder = _controller.selectedPayee();
    // Dogwood sorts behind Cedar, so the payee leaves row 0 for row 2 and the selection must
    // follow it.
    _controller.setObjectValue("Dogwood", 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Birch", "Cedar", "Dogwood"}));
    EXPECT_EQ(_view.selected, std::vector<size_t>{2});
    EXPECT_EQ(_controller.selectedPayee(), alder);
    EXPECT_EQ(FKDPayee::findFirstByName("Dogwood"), alder) << "saved";
}

TEST_F(FKPayeesControllerTest, AddEditsANewPayeeAndDeleteAsksFirst) {
    _controller.add();
    EXPECT_EQ(names(), (std::vector<std::string>{"Alder", "Birch", "Cedar", "new payee"}));
    EXPECT_EQ(_view.edited, (std::pair<size_t, int>{3, 0}));

    select(1);
    _controller.remove();
    EXPECT_EQ(_view.asked, "Are you sure you want to delete this payee?");
    EXPECT_EQ(names().size(), 4u) << "cancelled";
    _view.answerDelete = true;
    _controller.remove();
    EXPECT_EQ(names(), (std::vector<std::string>{"Alder", "Cedar", "new payee"}));
    EXPECT_EQ(FKDPayee::findFirstByName("Birch"), nullptr);
    EXPECT_FALSE(_view.editEnabled);
}
} // namespace
