/*
 * Exercises the budget tab's controller from activation through its rows, totals, column setup and
 * the two sheets it opens. The fixture stores spending and a budget through the model, and
 * activate() then makes the controller build its report from them. FakeBudgetView supplies the
 * chosen row and records what it is told to show. Amounts are signed throughout: money to spend is
 * negative in the model, while the sheet shows a positive amount with a withdrawal flag.
 */
#include "PVBudgetController.h"
#include "FakeReportViews.h"
#include "MoneyModelTest.h"

#include "FKDSetting.h"
#include "FKDefaults.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

namespace {
// Food and Auto with their spending this month; Food has a monthly budget of 50 to spend.
class PVBudgetControllerTest : public MoneyModelTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because the accounts, categories and
        // transactions below are created through it.
        MoneyModelTest::SetUp();
        auto checking = account("Checking");
        _food = category("Food");
        _food->setBudgetAmount(-50.0);
        _food->save();
        for (const auto& [name, amount] : {std::pair{"Food", 20.0}, {"Auto", 30.0}}) {
            auto t = transaction(checking, withdrawal(), amount);
            t->setCategoryAndAdjustTransfer(category(name));
            t->save();
        }
        FKDefaults::registerDefaults(_defaults);
        // Grouping is stored explicitly so that the rows are categories, which rowOf("Food")
        // depends on.
        _defaults.setObject(FKReports::kByCategory, PVBudgetController::kGroupKey);
    }

    // The main window's activation of the tab.
    void activate() {
        // The accounts must be set before updateBudgets, which builds the rows from them. Tests
        // also call this a second time, so it has to bear repetition.
        _controller.initializeForFirstReport();
        _controller.setAccounts(FKDAccount::accounts());
        _controller.updateBudgets();
    }
    // Rows are found by short name because their position depends on the report. Gives -1 when no
    // row has the name, so check the result before using it as an index.
    int rowOf(const std::string& name) const {
        const auto& rows = _controller.reportItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->shortName() == name) return static_cast<int>(i);
        return -1;
    }

    ScratchFolder _folder;
    UserDefaults _defaults{_folder.file("defaults.plist")};
    FakeBudgetView _view;
    // Declared after the defaults and the view it is constructed with, as members are built in
    // declaration order.
    PVBudgetController _controller{_defaults, _view};
    std::shared_ptr<FKDCategory> _food;
};

TEST(PVBudgetSheetTest, TheSheetShowsAPositiveAmountAndWhetherItIsAWithdrawal) {
    using Values = PVBudgetController::SheetValues;
    struct Case {
        double budget;
        Values sheet;
    };
    // The sign becomes the flag and back again: -50 gives 50 with withdrawal set, and that gives
    // -50. Zero has no sign and counts as a withdrawal.
    for (const Case& c : {Case{-50.0, {50.0, true}}, Case{50.0, {50.0, false}}, Case{0.0, {0.0, true}}}) {
        EXPECT_EQ(PVBudgetController::sheetValues(c.budget), c.sheet) << c.budget;
        EXPECT_EQ(PVBudgetController::budgetFromSheet(c.sheet), c.budget) << c.budget;
    }
}

TEST_F(PVBudgetControllerTest, AFreshTabShowsThisMonthsBudget) {
    activate();
    EXPECT_EQ(_controller.period(), FKReports::kThisMonth);
    EXPECT_EQ(_controller.viewType(), FKReports::kBudgetView);
    EXPECT_EQ(_controller.amounts(), FKReports::kAllAmounts);
    EXPECT_FALSE(_controller.includeTotals());
    ASSERT_GE(rowOf("Food"), 0);
    // Spending 20 counts as -20 and the budget is -50, so the difference is actual minus budget,
    // -20 + 50 = 30 still to spend.
    EXPECT_DOUBLE_EQ(_controller.reportItems()[rowOf("Food")]->budgetDifference(), -20.0 + 50.0);
    EXPECT_EQ(_view.nameTitle, "Category");
    EXPECT_TRUE(_view.iconColumn);
    // The icon column takes a place before the name, so the first total column is 2 here and 1 for
    // groupings without icons.
    EXPECT_EQ(_view.firstColumn, 2);
    activate();
    EXPECT_FALSE(_controller.deferUpdates());
    EXPECT_EQ(_controller.period(), FKReports::kThisMonth) << "a second activation changes nothing";
}

TEST_F(PVBudgetControllerTest, TheGroupingNamesTheColumnAndPlacesTheTotals) {
    struct Case {
        int groupBy;
        const char* title;
        bool icons;
        int first;
    };
    for (const Case& c :
         {Case{FKReports::kByPayee, "Payee", false, 1}, Case{FKReports::kByClass, "Class", false, 1},
          Case{FKReports::kByCategory, "Category", true, 2}}) {
        _defaults.setObject(c.groupBy, PVBudgetController::kGroupKey);
        // The stored grouping changes between rounds, so each activation has to read it anew and
        // reset title, icons and column.
        activate();
        EXPECT_EQ(_view.nameTitle, c.title);
        EXPECT_EQ(_view.iconColumn, c.icons);
        EXPECT_EQ(_view.firstColumn, c.first);
    }
}

TEST_F(PVBudgetControllerTest, APeriodWithoutMonthsLeavesTheBudgetEmpty) {
    // No report period yields months for this stored value. The controller must cope with an empty
    // list and a zero total instead of failing.
    _defaults.setObject(99, PVBudgetController::kPeriodKey);
    activate();
    EXPECT_TRUE(_controller.reportItems().empty());
    EXPECT_EQ(_controller.totalAsString(), FKReportMoneyString(0.0));
    EXPECT_EQ(_controller.totalAsString(), "$ 0.00");
}

TEST_F(PVBudgetControllerTest, TheActualColumnListsTransactionsAndAnyOtherEditsTheBudget) {
    activate();
    _view.row = rowOf("Food");
    _controller.handleDoubleClick(_view.row, "amountAsString");
    EXPECT_EQ(_view.sheet.detailTitle, "Details for Food:");
    EXPECT_EQ(_view.budgetSheets, 0);
    // An empty column name also opens the budget sheet: only "amountAsString" leads to the
    // transaction details.
    for (const char* column : {"name", "budgetAmountForPeriodAsString", ""})
        _controller.handleDoubleClick(_view.row, column);
    EXPECT_EQ(_view.budgetSheets, 3);
    EXPECT_EQ(_view.sheet.detailSheets, 1);
    _controller.handleDoubleClick(-1, "name");
    EXPECT_EQ(_view.budgetSheets, 3) << "no row clicked";
}

TEST_F(PVBudgetControllerTest, TheBudgetSheetStoresTheSign) {
    activate();
    _view.row = rowOf("Food");
    _controller.editBudget();
    EXPECT_EQ(_view.description, "Enter the monthly budget amount for 'Food'.");
    EXPECT_EQ(_view.budgetSheet.amount, 50.0);
    EXPECT_TRUE(_view.budgetSheet.withdrawal);
    _controller.closeBudget({75.0, false});
    // Clearing the flag turns the budget into income, so 75 is stored as +75 where -50 stood. The
    // category is looked up again to see the stored amount, and the total is 75 because Auto has
    // no budget.
    EXPECT_EQ(FKDCategory::find(_food->identifier())->budgetAmount(), 75.0);
    EXPECT_DOUBLE_EQ(_controller.totalBudget(), 75.0);

    _view.row = -1;
    _controller.editBudget();
    EXPECT_EQ(_view.sheet.alerts,
              std::vector<std::string>{"You must select an item (and only one) to use this command"});
    EXPECT_EQ(_view.budgetSheets, 1);
}

TEST_F(PVBudgetControllerTest, TheUnassignedRowIsListedWhenItHasABudget) {
    activate();
    EXPECT_EQ(rowOf("<unassigned>"), -1);
    FKDSetting::setDoubleValue(-5.0, kUnassignedCategorySetting);
    // The unassigned budget lives in a setting and not in a category, so the rows are rebuilt to
    // pick it up.
    _controller.updateBudgets();
    ASSERT_GE(rowOf("<unassigned>"), 0);
    EXPECT_EQ(_controller.summary(), "Budget Total: " + _controller.totalBudgetAsString() +
                                         "   Actual Total: " + _controller.totalAsString() +
                                         "    Difference Total: " + _controller.totalDifferenceAsString());
    EXPECT_EQ(_controller.accountString(), "All");
}
} // namespace
