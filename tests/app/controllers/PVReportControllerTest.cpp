/*
 * Runs PVReportController against a small set of transactions, a fake view and a preferences file
 * in a scratch folder. A test may first store settings with stored(), then calls launch(), which
 * reads the file into a new UserDefaults and builds a controller on it. What the controller's
 * setters store is checked either with reread(), which opens the file separately, or by a second
 * launch(). The view is shared by all launches of a test, so the rows, wedges and counters set in
 * it carry over from one controller to the next.
 */
#include "PVReportController.h"
#include "FakeReportViews.h"
#include "MoneyModelTest.h"

#include "PVDateRange.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <memory>
#include <optional>

namespace {
// A checking account with Auto, its child Fuel, Food and a salary, all within the last 30 days.
class PVReportControllerTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        _checking = account("Checking");
        auto fuel = FKDCategory::findOrCreateByFullName("Auto:Fuel");
        categorised(withdrawal(), 30.0, fuel);
        categorised(withdrawal(), 10.0, category("Auto"));
        categorised(withdrawal(), 20.0, category("Food"));
        categorised(deposit(), 200.0, category("Salary"));
    }

    void categorised(const FKDTransactionType::Pointer& type, double amount,
                     const std::shared_ptr<FKDCategory>& category) {
        // The category is set before save(), so the saved transaction already carries it.
        auto t = transaction(_checking, type, amount);
        t->setCategoryAndAdjustTransfer(category);
        t->save();
    }

    // The controller of a launch: the defaults read from the file as the application would.
    PVReportController& launch() {
        // The old controller was built on *_defaults, so it has to go before the next line
        // replaces that object.
        _controller.reset();
        // The new object is constructed before the assignment destroys the old one. Whatever a
        // setter stored must therefore be in the file by now, or the next controller would miss
        // it.
        _defaults = std::make_unique<UserDefaults>(_path);
        _controller = std::make_unique<PVReportController>(*_defaults, _view);
        _controller->initializeForFirstReport();
        return *_controller;
    }
    // Before the first launch this creates the defaults. Afterwards it returns the object that the
    // running controller uses. The next launch() replaces it, so don't keep the reference across
    // one.
    UserDefaults& stored() {
        if (!_defaults) _defaults = std::make_unique<UserDefaults>(_path);
        return *_defaults;
    }
    // A temporary UserDefaults reads the file again, so the result doesn't depend on what
    // _defaults holds in memory.
    Value reread(const char* key) const { return UserDefaults(_path).objectForKey(key); }
    // Names in row order, with the indentation of child rows kept. It needs an earlier launch(),
    // as _controller is null until then.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& item : _controller->reportItems())
            result.push_back(item->name());
        return result;
    }

    // The order of these members matters: _path is initialized from _folder, and the controller
    // comes after the defaults and the view it uses, so it is destroyed before them.
    ScratchFolder _folder;
    std::string _path = _folder.file("defaults.plist");
    std::unique_ptr<UserDefaults> _defaults;
    FakeReportView _view;
    std::unique_ptr<PVReportController> _controller;
    FKDAccount::Pointer _checking;
};

TEST_F(PVReportControllerTest, AStoredPeriodIsRestoredAndTheFirstTimeMarkerIsNeverStored) {
    stored().setObject(FKReports::kLastQuarter, PVReportController::kPeriodKey);
    auto& controller = launch();
    EXPECT_EQ(controller.period(), FKReports::kLastQuarter);
    EXPECT_EQ(controller.startDate(), PVDateRange::previousQuarter().start());
    EXPECT_EQ(controller.endDate(), PVDateRange::previousQuarter().end());
    // Read after the launch, so a marker written during initialization would show up here in place
    // of the stored quarter.
    EXPECT_EQ(reread(PVReportController::kPeriodKey), Value(FKReports::kLastQuarter));
    // launch() has already made the first call, so this is the second on the same controller.
    EXPECT_FALSE(controller.initializeForFirstReport()) << "once per controller";
    EXPECT_FALSE(controller.deferUpdates());
}

TEST_F(PVReportControllerTest, OnlyACustomPeriodRestoresItsDates) {
    // From 100 to 50 days before kNow. The transactions of SetUp() are at most 30 days old, so a
    // report over this range has no rows.
    const Date start(kNow - 86400.0 * 100), end(kNow - 86400.0 * 50);
    stored().setObject(FKReports::kByCategory, PVReportController::kGroupKey);
    for (int period : {int(FKReports::kCustomPeriod), int(FKReports::kThisMonth)}) {
        stored().setObject(period, PVReportController::kPeriodKey);
        // The dates are stored again in each round, so the round for this month also starts with
        // dates in the file, which it must ignore.
        stored().setObject(start, PVReportController::kStartDateKey);
        stored().setObject(end, PVReportController::kEndDateKey);
        auto& controller = launch();
        EXPECT_EQ(controller.period(), period);
        if (period == FKReports::kCustomPeriod) {
            EXPECT_EQ(controller.startDate(), start);
            EXPECT_EQ(controller.endDate(), end);
            EXPECT_TRUE(names().empty()) << "nothing happened then";
        } else {
            EXPECT_EQ(controller.startDate(), PVDateRange::currentMonth().start());
            EXPECT_FALSE(names().empty());
        }
    }
}

TEST_F(PVReportControllerTest, TheEnginesOwnDateCallsReachTheStoringSetters) {
    // Setting just the start date also turns the period into a custom one. Both values must be in
    // the file at once, without a restart.
    auto& controller = launch();
    const Date start(kNow - 86400.0 * 7);
    controller.setStartDate(start);
    EXPECT_EQ(reread(PVReportController::kStartDateKey), Value(start));
    EXPECT_EQ(reread(PVReportController::kPeriodKey), Value(FKReports::kCustomPeriod));
}

TEST_F(PVReportControllerTest, EverySettingSurvivesARestart) {
    auto& first = launch();
    first.setReportType(FKReports::kTable);
    first.setGroupBy(FKReports::kByClass);
    first.setAmounts(FKReports::kIncome);
    first.setShowEmptyItems(true);
    first.setPeriod(FKReports::kThisYear);
    first.accountChanged(_checking->identifier());
    // launch() destroys the controller that first refers to, so first must not be used from here
    // on.
    auto& second = launch();
    EXPECT_EQ(second.reportType(), FKReports::kTable);
    EXPECT_EQ(second.groupBy(), FKReports::kByClass);
    EXPECT_EQ(second.amounts(), FKReports::kIncome);
    EXPECT_TRUE(second.showEmptyItems());
    EXPECT_EQ(second.period(), FKReports::kThisYear);
    EXPECT_EQ(second.chosenAccount(), _checking->identifier());
    EXPECT_EQ(_view.chosen, _checking->identifier());
    // The tab follows from type and amounts together: a table of income gives 3, while the chart
    // of expenses in the next test gives 0.
    EXPECT_EQ(second.reportTabIndex(), 3);
}

TEST_F(PVReportControllerTest, TheChartOfAllAmountsStoresExpense) {
    // All amounts and a chart don't go together. The launch has to settle on expenses and also
    // write that back, so the file no longer holds the pair stored here.
    stored().setObject(FKReports::kAllAmounts, PVReportController::kAmountsKey);
    stored().setObject(FKReports::kChart, PVReportController::kTypeKey);
    auto& controller = launch();
    EXPECT_EQ(controller.amounts(), FKReports::kExpense);
    EXPECT_EQ(reread(PVReportController::kAmountsKey), Value(FKReports::kExpense));
    EXPECT_FALSE(controller.canShowAll());
    EXPECT_EQ(controller.reportTabIndex(), 0);
}

TEST_F(PVReportControllerTest, SubtotalRowsOnlyInTheCategoryTable) {
    struct Case {
        int type, groupBy;
        bool subtotals;
    };
    auto& controller = launch();
    // With expenses only, the Salary row stays out of the names compared at the end.
    controller.setAmounts(FKReports::kExpense);
    // The category table comes first and last. The repeat shows that subtotals return after the
    // other groupings, and it leaves the controller in the state that the check after the loop
    // needs.
    for (const Case& c : {Case{FKReports::kTable, FKReports::kByCategory, true},
                          Case{FKReports::kChart, FKReports::kByCategory, false},
                          Case{FKReports::kTable, FKReports::kByPayee, false},
                          Case{FKReports::kTable, FKReports::kByClass, false},
                          Case{FKReports::kTable, FKReports::kByCategory, true}}) {
        controller.setReportType(c.type);
        controller.setGroupBy(c.groupBy);
        // Fetched after both setters, so the rows belong to this combination of type and grouping.
        const auto& rows = controller.reportItems();
        bool any = std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row->isTotalItem(); });
        EXPECT_EQ(any, c.subtotals) << c.type << "/" << c.groupBy;
    }
    // Auto has a child, so it gets a subtotal row after Fuel; Food has none and stays a single
    // row.
    EXPECT_EQ(names(), (std::vector<std::string>{"Auto", "    Fuel", "    Total Auto", "Food"}));
}

TEST_F(PVReportControllerTest, TheAccountIsChosenByIdentifierAndStoredByUid) {
    // The copy is changed in a temporary table before it is inserted. It gets an identifier one
    // above the highest and a uid of its own, so the two accounts share just their name and other
    // details.
    _scratch.database()->execute("CREATE TEMP TABLE twin AS SELECT * FROM accounts WHERE name = 'Checking'");
    _scratch.database()->execute(
        "UPDATE twin SET identifier = (SELECT max(identifier) + 1 FROM accounts), uid = x'0102030405060708'");
    _scratch.database()->execute("INSERT INTO accounts SELECT * FROM twin");
    auto& controller = launch();
    ASSERT_EQ(_view.accounts.size(), 2u);
    ASSERT_EQ(_view.accounts[0].first, _view.accounts[1].first);
    // The order of two equal names isn't assumed: the twin is whichever entry doesn't have the
    // identifier of _checking.
    const int64_t twin = _view.accounts[0].second == _checking->identifier() ? _view.accounts[1].second
                                                                             : _view.accounts[0].second;
    controller.accountChanged(twin);
    ASSERT_EQ(controller.accounts().size(), 1u);
    EXPECT_EQ(controller.accounts()[0]->identifier(), twin);
    EXPECT_TRUE(names().empty()) << "the twin has no transactions";
    // The eight bytes are the uid given to the twin above, not its identifier.
    EXPECT_EQ(reread(PVReportController::kAccountKey), Value(Value::Data{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(controller.accountString(), "Checking");

    // A uid that belongs to no account. The next launch must fall back to 0, which stands for all
    // accounts, and remove the stored value.
    stored().setObject(Value::Data{9, 9, 9}, PVReportController::kAccountKey);
    auto& later = launch();
    EXPECT_EQ(later.chosenAccount(), 0);
    EXPECT_EQ(_view.chosen, 0);
    EXPECT_EQ(later.accounts().size(), 2u);
    EXPECT_TRUE(reread(PVReportController::kAccountKey).isNull());
    EXPECT_EQ(later.accountString(), "All");
}

TEST_F(PVReportControllerTest, TheDetailSheetTakesTheSelectedRowOrWedge) {
    auto& controller = launch();
    controller.setAmounts(FKReports::kExpense);
    controller.setGroupBy(FKReports::kByCategory);
    controller.setReportType(FKReports::kTable);
    // The index counts the subtotal row too: Auto 0, Fuel 1, Total Auto 2, Food 3.
    _view.row = 3; // Food
    controller.showDetail();
    EXPECT_EQ(_view.sheet.detailTitle, "Details for Food:");
    EXPECT_EQ(_view.sheet.detailTransactions, 1u);

    // The row stays at 3, but there are three wedges, 0 to 2. Finding Food again shows that a
    // chart goes by the wedge and not by the row.
    controller.setReportType(FKReports::kChart);
    _view.wedge = 1; // the wedges by amount, largest first: Auto -10, Food -20, Fuel -30
    controller.showDetail();
    EXPECT_EQ(_view.sheet.detailTitle, "Details for Food:");
    EXPECT_TRUE(_view.sheet.alerts.empty());

    // One index for no selection and one far past the last wedge; each must give an alert.
    for (int wedge : {-1, 99}) {
        _view.wedge = wedge;
        controller.showDetail();
    }
    EXPECT_EQ(_view.sheet.alerts,
              std::vector<std::string>(2, "You must select an item (and only one) to use this command"));
    // The two sheets are those of the table and the chart above, so the failed calls opened none.
    EXPECT_EQ(_view.sheet.detailSheets, 2);
}

TEST_F(PVReportControllerTest, ThePrintedTexts) {
    stored().setObject(FKReports::kLastQuarter, PVReportController::kPeriodKey);
    auto& controller = launch();
    controller.setGroupBy(FKReports::kByCategory);
    controller.setAmounts(FKReports::kExpense);
    auto lines = controller.titleLines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind() with position 0 looks at the start only, so this checks the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(lines[0].rfind("Account: All   ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "By: Category    Period: Last Quarter    Amounts: Expense");
    EXPECT_EQ(controller.summary(), "Total: " + controller.totalAsString());
}
} // namespace
