/*
 * Pins down the rows, totals and failure behaviour of the report on a household small enough to
 * add up by hand. The shared fixture enters a handful of transactions in one account, and each
 * test adds what it needs, sets the options of the report, calculates and compares names and
 * amounts in the order shown. A second, parameterised fixture builds category trees to check the
 * subtotals. Two tests leave out the call to calculate on purpose, because a new sort order or
 * base currency has to update the rows by itself.
 */
#include "FKReports.h"
#include "MoneyModelTest.h"

#include "FKDClass.h"
#include "FKDSetting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

#include <utility>
#include <vector>

namespace {
using Rows = std::vector<std::pair<std::string, double>>;

// Keeps the order of the rows and the leading spaces of child names, so a comparison also checks
// sorting and indentation.
Rows rowsOf(const FKReports& reports) {
    Rows rows;
    for (const auto& item : reports.reportItems())
        rows.emplace_back(item->name(), item->amount());
    return rows;
}

// A household with a parent category and its child, a split transaction, a void one and a transfer
// between the two accounts the report covers.
class FKReportsTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        _checking = account("Checking");
        _savings = account("Savings");
        _auto = category("Auto");
        _fuel = FKDCategory::findOrCreateByFullName("Auto:Fuel");
        _food = category("Food");
        categorised(withdrawal(), 30.0, _fuel);
        categorised(withdrawal(), 10.0, _auto);
        // The parts 20, 5 and 7 add up to the 32 of the transaction. The expected values below
        // show that the 7 without a category enters neither a category row nor the total by
        // category.
        _split = transaction(_checking, withdrawal(), 32.0);
        _split->updateSplitAtIndex(0, _food, nullptr, "groceries", 20.0);
        _split->updateSplitAtIndex(1, _fuel, nullptr, "can", 5.0);
        _split->updateSplitAtIndex(2, nullptr, nullptr, "no category", 7.0);
        _split->save();
        // Shares its category with the 20.0 part above, so a void that slipped through would turn
        // Food from -20 into -120.
        auto voided = categorised(withdrawal(), 100.0, _food);
        voided->setStatus(FKDTransaction::kStatusVoid);
        voided->save();
        // Both accounts are in the report, so the 50 only moves within it and must not show up as
        // income or expense.
        _checking->transferTo(_savings, Date(kNow), 50.0, "to savings", 0);
        categorised(withdrawal(), 4.0, nullptr);
        categorised(deposit(), 200.0, category("Salary"));
        _reports.setAccounts({_checking, _savings});
        _reports.setGroupBy(FKReports::kByCategory);
    }

    FKDTransaction::Pointer categorised(const FKDTransactionType::Pointer& type, double amount,
                                        const std::shared_ptr<FKDCategory>& category) {
        auto t = transaction(_checking, type, amount);
        t->setCategoryAndAdjustTransfer(category);
        t->save();
        return t;
    }

    FKDAccount::Pointer _checking, _savings;
    std::shared_ptr<FKDCategory> _auto, _fuel, _food;
    FKDTransaction::Pointer _split;
    FKReports _reports;
};
} // namespace

TEST_F(FKReportsTest, ExpenseByCategoryLeavesOutTransfersAndVoids) {
    _reports.setAmounts(FKReports::kExpense);
    _reports.calculate();
    // Fuel joins the 30 of its own transaction with the 5 from the split one. The unassigned row
    // holds just the 4.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Auto", -10.0},
                                      {"    Fuel", -35.0},
                                      {"    Total Auto", -45.0},
                                      {"Food", -20.0},
                                      {"<unassigned>", -4.0}}));
    // -10 - 35 - 20 - 4; the subtotal of -45 is not added again.
    EXPECT_DOUBLE_EQ(_reports.total(), -69.0);
    EXPECT_FALSE(_reports.calculationFailed());
}

TEST_F(FKReportsTest, LongNamesSortAllRowsTogether) {
    // Sorting by amount tears children away from their parents, so the rows carry full names
    // instead of an indentation. The call alone brings the rows up to date.
    _reports.sortDescriptorsDidChange({{"amount", true}});
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Auto:totaled", -45.0},
                                      {"Auto:Fuel", -35.0},
                                      {"Food", -20.0},
                                      {"Auto", -10.0},
                                      {"<unassigned>", -4.0},
                                      {"Salary", 200.0}}));
    // No kind of amount was chosen, so the 200 of Salary counts too: 200 - 69.
    EXPECT_DOUBLE_EQ(_reports.total(), 131.0);
}

TEST_F(FKReportsTest, ASplitTransactionJoinsTheRowOfEachOfItsParts) {
    _reports.calculate();
    auto rowNamed = [&](const std::string& name) {
        for (const auto& item : _reports.reportItems())
            if (item->name() == name) return item;
        // Spelled out as a pointer because both return statements of the lambda must yield the
        // same type.
        return FKReportItem::Pointer();
    };
    for (const char* name : {"Food", "    Fuel"}) {
        auto transactions = rowNamed(name)->transactions();
        EXPECT_NE(std::find(transactions.begin(), transactions.end(), _split), transactions.end()) << name;
    }
}

TEST_F(FKReportsTest, ByPayeeTheUnassignedAmountCountsButIsNotListed) {
    // A payee belongs to the transaction as a whole, so its full 32 go to one row, including the 7
    // that have no category.
    _split->setPayeeName("Grocer");
    _split->save();
    _reports.setGroupBy(FKReports::kByPayee);
    _reports.setAmounts(FKReports::kExpense);
    _reports.calculate();
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Grocer", -32.0}}));
    // The unlisted 30 + 10 + 4 are still part of the total: -32 - 44.
    EXPECT_DOUBLE_EQ(_reports.total(), -76.0);
}

TEST_F(FKReportsTest, NamesSortAsPeopleReadThem) {
    for (const char* name : {"Zebra", "apple", "Pay 10", "Pay 9"}) {
        auto t = transaction(_checking, withdrawal(), 1.0);
        t->setPayeeName(name);
        t->save();
    }
    _reports.setGroupBy(FKReports::kByPayee);
    _reports.calculate();
    std::vector<std::string> names;
    for (const auto& item : _reports.reportItems())
        names.push_back(item->name());
    // Case is ignored and digits compare as numbers. Comparing bytes would give "Pay 10", "Pay 9",
    // "Zebra", "apple".
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Pay 9", "Pay 10", "Zebra"}));
}

TEST_F(FKReportsTest, AFailedCalculationShowsZeroTotalsAndSaysSo) {
    struct Failure {
        const char* what;
        std::function<void(FKReports&, ScratchDatabase&)> cause;
    };
    // The dropped table cannot be brought back by a setting, so the database error has to come
    // last.
    const std::vector<Failure> failures = {
        {"a budget over a period without months",
         [](FKReports& reports, ScratchDatabase&) {
             reports.setViewType(FKReports::kBudgetView);
             reports.setPeriod(FKReports::kLast90Days);
         }},
        // The edited split has the splits read again.
        {"a database error",
         [this](FKReports&, ScratchDatabase& scratch) {
             _split->splits().front()->setMemo("read again");
             scratch.database()->execute("DROP TABLE splits");
         }},
    };
    for (const auto& failure : failures) {
        // Takes the report out of the budget view the first failure leaves behind, so that each
        // round starts from a calculation that works.
        _reports.setViewType(FKReports::kReportView);
        _reports.calculate();
        // The total must differ from 0 here, or the zero after the failure would prove nothing and
        // no change would be reported.
        ASSERT_NE(_reports.total(), 0.0);
        int totalChanges = 0;
        // Registered before the failure is caused, so the count covers the change of settings as
        // well as the calculation.
        auto token =
            _reports.changes().addObserver("total", &_reports, [&](const Notification&) { ++totalChanges; });
        failure.cause(_reports, _scratch);
        _reports.calculate();
        EXPECT_TRUE(_reports.calculationFailed()) << failure.what;
        EXPECT_FALSE(_reports.failureReason().empty()) << failure.what;
        EXPECT_TRUE(_reports.reportItems().empty()) << failure.what;
        EXPECT_EQ(_reports.total(), 0.0) << failure.what;
        // Going from the old total to 0 is a single change. Passing through an intermediate value
        // would be noticed here.
        EXPECT_EQ(totalChanges, 1) << failure.what;
    }
}

TEST_F(FKReportsTest, BudgetsScaleToThePeriod) {
    _food->setBudgetAmount(25.0);
    _food->save();
    // The budget for what has no category is kept in a setting, as there is no category object to
    // hold it.
    FKDSetting::setDoubleValue(2.0, kUnassignedCategorySetting);
    _reports.setViewType(FKReports::kBudgetView);
    _reports.setPeriod(FKReports::kThisQuarter);
    _reports.calculate();
    // Budgets are monthly and a quarter has three months: 75 for Food and 6 for the unassigned, 81
    // in all.
    EXPECT_DOUBLE_EQ(_reports.totalBudget(), 3.0 * 25.0 + 3.0 * 2.0);
}

TEST_F(FKReportsTest, TheChartShowsExpenseAndGathersSmallRowsIntoOther) {
    categorised(withdrawal(), 0.2, category("Stamps"));
    _reports.setReportType(FKReports::kChart);
    // Choosing the chart switches the amounts to expense by itself; the test never sets them.
    EXPECT_EQ(_reports.amounts(), FKReports::kExpense);
    _reports.calculate();
    // Stamps, with 0.2 out of 69.2, is too small for a row of its own and appears as Other, ahead
    // of the unassigned row.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Auto", -10.0},
                                      {"    Fuel", -35.0},
                                      {"    Total Auto", -45.0},
                                      {"Food", -20.0},
                                      {"Other", -0.2},
                                      {"<unassigned>", -4.0}}));
}

// Listed only when it received a transaction; with all amounts the rows against the total's sign go
// into it, however large.
TEST_F(FKReportsTest, TheChartsOtherRowGathersWhatIsTooSmallToShow) {
    categorised(withdrawal(), 0.2, category("Stamps"));
    categorised(withdrawal(), 0.0, category("Gifts"));
    struct Case {
        const char* what;
        int amounts;
        bool showEmpty;
        // No value means that the row must be missing, which differs from a row with the amount 0.
        std::optional<double> other;
        size_t otherTransactions;
    };
    // With all amounts the total is positive, so the expense rows go into Other: 10 + 35 + 20 +
    // 0.2 = 65.2. The unassigned 4 keeps its own row. Four transactions stand behind that sum,
    // because the split one counts once although it feeds both Food and Fuel.
    const Case cases[] = {
        {"expense", FKReports::kExpense, false, -0.2, 1},
        {"expense with empty rows: the zero amount joins, the rows without one vanish", FKReports::kExpense,
         true, -0.2, 2},
        {"income, nothing small", FKReports::kIncome, false, std::nullopt, 0},
        {"all amounts: every expense row", FKReports::kAllAmounts, false, -65.2, 4},
    };
    _reports.setReportType(FKReports::kChart);
    _reports.setIncludeTotals(false);
    // Amounts and empty rows are set anew for each case, so none depends on the one before.
    for (const Case& c : cases) {
        _reports.setAmounts(c.amounts);
        _reports.setShowEmptyItems(c.showEmpty);
        _reports.calculate();
        std::optional<double> other;
        size_t otherTransactions = 0;
        for (const auto& item : _reports.reportItems()) {
            if (item->name() != "Other") continue;
            other = item->amount();
            otherTransactions = item->transactions().size();
        }
        ASSERT_EQ(other.has_value(), c.other.has_value()) << c.what;
        EXPECT_NEAR(other.value_or(0.0), c.other.value_or(0.0), 1e-9) << c.what;
        EXPECT_EQ(otherTransactions, c.otherTransactions) << c.what;
        // Apart from Other and the unassigned row, no row with 0 may remain, even when empty rows
        // are asked for.
        for (const auto& [name, amount] : rowsOf(_reports))
            EXPECT_TRUE(name == "Other" || name == "<unassigned>" || amount != 0.0) << c.what << ": " << name;
    }
}

// A zero amount is income and expense alike: the transaction joins its row, which it leaves at 0.
TEST_F(FKReportsTest, AZeroAmountCountsInIncomeAndInExpense) {
    auto zero = categorised(withdrawal(), 0.0, category("Gifts"));
    // The row stays at 0 and would otherwise not be listed.
    _reports.setShowEmptyItems(true);
    for (int amounts : {int(FKReports::kIncome), int(FKReports::kExpense)}) {
        _reports.setAmounts(amounts);
        _reports.calculate();
        FKReportItem::Pointer gifts;
        for (const auto& item : _reports.reportItems())
            if (item->name() == "Gifts") gifts = item;
        ASSERT_NE(gifts, nullptr) << amounts;
        EXPECT_EQ(gifts->amount(), 0.0) << amounts;
        EXPECT_EQ(gifts->transactions(), std::vector<FKReportItem::TransactionPointer>{zero}) << amounts;
    }
}

TEST_F(FKReportsTest, EmptyRowsAreListedOnlyWhenAskedFor) {
    // Gifts and Home:Rent get no transaction at all. Salary has one, but as income it leaves its
    // row empty in an expense report.
    category("Gifts");
    FKDCategory::findOrCreateByFullName("Home:Rent");
    _reports.setAmounts(FKReports::kExpense);
    for (bool show : {false, true}) {
        _reports.setShowEmptyItems(show);
        _reports.calculate();
        std::vector<std::string> names;
        for (const auto& [name, amount] : rowsOf(_reports))
            names.push_back(name);
        auto listed = [&](const char* name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        for (const char* empty : {"Gifts", "Home", "    Rent", "    Total Home", "Salary"})
            EXPECT_EQ(listed(empty), show) << empty << (show ? " shown" : " left out");
        EXPECT_TRUE(listed("Food")) << "a row with an amount is always listed";
        // Listing empty rows must not move the total.
        EXPECT_DOUBLE_EQ(_reports.total(), -69.0);
    }
}

// The base currency's rate changes every converted amount; the report follows without being asked.
TEST_F(FKReportsTest, AChangeOfTheBaseCurrencyRecalculates) {
    // The rate counts euros for one unit of the base currency, so 80 euros become 80 / 0.8 = 100.
    auto euro = currency("€", 978, 0.8);
    auto travel = account("Travel", euro);
    auto trip = transaction(travel, withdrawal(), 80.0);
    trip->setCategoryAndAdjustTransfer(category("Trips"));
    trip->save();
    _reports.setAccounts({travel});
    _reports.calculate();
    ASSERT_EQ(rowsOf(_reports), (Rows{{"Trips", -100.0}}));
    FKDCurrency::setBaseCurrencyId(978);
    // No calculate call stands in between. With the euro as base the 80 needs no conversion.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Trips", -80.0}}));
    EXPECT_DOUBLE_EQ(_reports.total(), -80.0);
}

TEST_F(FKReportsTest, ATransferWhosePartnerIsGoneCountsAgain) {
    _savings->deleteAccount();
    // Leaves out the deleted account, so only the side of the transfer in Checking remains.
    _reports.setAccounts({_checking});
    _reports.setAmounts(FKReports::kExpense);
    _reports.calculate();
    // The 50 joins the 4 in the unassigned row, and the total goes from -69 to -119.
    EXPECT_EQ(rowsOf(_reports).back(), (std::pair<std::string, double>("<unassigned>", -54.0)));
    EXPECT_DOUBLE_EQ(_reports.total(), -119.0);
}

// The parts of each split transaction are found by the transaction, however many have parts.
TEST_F(FKReportsTest, EachSplitTransactionAddsOnlyItsOwnParts) {
    auto second = transaction(_checking, withdrawal(), 9.0);
    second->updateSplitAtIndex(0, _auto, nullptr, "wash", 6.0);
    second->updateSplitAtIndex(1, _food, nullptr, "coffee", 3.0);
    second->save();
    categorised(withdrawal(), 1.0, _fuel);
    _reports.setAmounts(FKReports::kExpense);
    _reports.calculate();
    // Auto is 10 + 6, Fuel 30 + 5 + 1 and Food 20 + 3. A part credited to the wrong transaction or
    // counted twice would upset at least one of these sums.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Auto", -16.0},
                                      {"    Fuel", -36.0},
                                      {"    Total Auto", -52.0},
                                      {"Food", -23.0},
                                      {"<unassigned>", -4.0}}));
}

// Transactions and the parts of split ones join the rows of their classes, and a transaction given
// another class moves to that row.
TEST_F(FKReportsTest, ByClassEachTransactionAndPartJoinsItsClassesRow) {
    auto business = FKDClass::findOrCreateByName("Business");
    auto home = FKDClass::findOrCreateByName("Home");
    auto classed = categorised(withdrawal(), 10.0, nullptr);
    classed->setTransactionClass(business);
    classed->save();
    auto parts = transaction(_checking, withdrawal(), 9.0);
    parts->updateSplitAtIndex(0, _food, home, "rent", 6.0);
    parts->updateSplitAtIndex(1, _food, business, "lunch", 3.0);
    parts->save();
    _reports.setGroupBy(FKReports::kByClass);
    _reports.setAmounts(FKReports::kExpense);
    _reports.calculate();
    // Business takes 10 from the whole transaction and 3 from a part. The unassigned row is 30 +
    // 10 + 4; the fixture's split transaction, whose parts have no class, is not in it.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Business", -13.0}, {"Home", -6.0}, {"<unassigned>", -44.0}}));
    classed->setTransactionClass(home);
    classed->save();
    _reports.calculate();
    // Just the 10 moves from Business to Home; the parts of the other transaction stay where they
    // were.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Business", -3.0}, {"Home", -16.0}, {"<unassigned>", -44.0}}));
}

// A partner that is not saved yet, in an account the report leaves out, still makes a transfer.
TEST_F(FKReportsTest, AnUnsavedPartnerOutsideTheReportKeepsTheTransferOut) {
    auto source = categorised(withdrawal(), 15.0, nullptr);
    auto partner = _savings->createTransaction();
    // The two point at each other, but only the source is saved, so a search of the database alone
    // would find no partner.
    partner->setTransferUid(source->uid());
    source->setTransferUid(partner->uid());
    source->save();
    // Guards the premise: if saving the source also saved the partner, the test would no longer
    // cover the unsaved case.
    ASSERT_TRUE(partner->newRecord());
    _reports.setAccounts({_checking});
    _reports.setAmounts(FKReports::kExpense);
    _reports.calculate();
    // Without the partner being recognised the row would be -19. The unassigned row comes last,
    // hence back().
    EXPECT_EQ(rowsOf(_reports).back(), (std::pair<std::string, double>("<unassigned>", -4.0)));
}

// The detail sheet may hold a row while the account's transactions change and the report is calculated
// again.
TEST_F(FKReportsTest, ARowKeptFromAnEarlierCalculationKeepsItsTransactions) {
    _reports.calculate();
    FKReportItem::Pointer food;
    for (const auto& item : _reports.reportItems())
        if (item->name() == "Food") food = item;
    ASSERT_TRUE(food);
    // A copy of the list, so a later change inside the row cannot alter what it is compared with.
    auto before = food->transactions();
    // One change adds a transaction to Food and the next deletes the one the kept row was made
    // from, so both growth and loss would show.
    categorised(withdrawal(), 3.0, _food);
    _split->deleteTransaction();
    _reports.calculate();
    EXPECT_EQ(food->transactions(), before);
}

// A file's "Wages:Bonus" under Earnings:Wages nests a grandchild, which its grandparent's subtotal
// counts once.
TEST_F(FKReportsTest, AGrandchildCountsOnceInEverySubtotal) {
    auto wages = FKDCategory::findOrCreateByFullName("Earnings:Wages");
    auto bonus = category("Bonus");
    // Bonus starts as a category of its own and is then hung below Wages, which gives the third
    // level.
    bonus->safeSetParent(wages);
    bonus->save();
    categorised(deposit(), 1000.0, wages);
    categorised(deposit(), 100.0, bonus);
    _reports.setAmounts(FKReports::kIncome);
    _reports.calculate();
    // Total Earnings is 0 + 1000 + 100. Adding the subtotal of Wages on top of Bonus would give
    // 1200. The grandchild is indented no deeper than its parent.
    EXPECT_EQ(rowsOf(_reports), (Rows{{"Earnings", 0.0},
                                      {"    Wages", 1000.0},
                                      {"    Bonus", 100.0},
                                      {"    Total Wages", 1100.0},
                                      {"    Total Earnings", 1100.0},
                                      {"Salary", 200.0}}));
    EXPECT_DOUBLE_EQ(_reports.total(), 1300.0);
}

namespace {
// A category tree, the amounts entered on its categories, and the rows the category report shows.
struct SubtotalCase {
    const char* what;
    // A child names its parent: "Food:Groceries"; a grandchild is put under the category named after
    // "<" ("Bonus<Earnings:Wages").
    std::vector<std::pair<std::string, double>> amounts;
    Rows rows;
};

// MoneyModelTest already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FKReportsSubtotalTest : public MoneyModelTest, public ::testing::WithParamInterface<SubtotalCase> {
protected:
    static std::shared_ptr<FKDCategory> categoryNamed(const std::string& name) {
        // In "Bonus<Earnings:Wages" the mark is at 5: "Bonus" is the child, and the text after the
        // mark is the full name of its parent.
        auto mark = name.find('<');
        if (mark == std::string::npos) return FKDCategory::findOrCreateByFullName(name);
        auto child = FKDCategory::findOrCreateByName(name.substr(0, mark));
        child->safeSetParent(FKDCategory::findOrCreateByFullName(name.substr(mark + 1)));
        child->save();
        return child;
    }
};
} // namespace

TEST_P(FKReportsSubtotalTest, ATotalRowHoldsItsParentsOwnAmountAndItsDescendants) {
    auto checking = account("Checking");
    double expectedTotal = 0.0;
    for (const auto& [name, amount] : GetParam().amounts) {
        // Comes before the check for 0, so an entry with the amount 0 still creates its category,
        // just without a transaction.
        auto category = categoryNamed(name);
        expectedTotal += amount;
        if (amount == 0.0) continue;
        // The sign picks the type, and the transaction gets the amount without it.
        auto t = transaction(checking, amount < 0 ? withdrawal() : deposit(), std::abs(amount));
        t->setCategoryAndAdjustTransfer(category);
        t->save();
    }
    FKReports reports;
    reports.setAccounts({checking});
    reports.setGroupBy(FKReports::kByCategory);
    reports.calculate();
    EXPECT_EQ(rowsOf(reports), GetParam().rows);
    EXPECT_DOUBLE_EQ(reports.total(), expectedTotal) << "the subtotals are not counted again";
}

// A parent at 0 is listed as long as a child has an amount, while an empty child is left out, yet
// its parent keeps a total row. In the two-level tree the outer total is 50 + 1000 + 100 = 1150,
// with Bonus counted once.
INSTANTIATE_TEST_SUITE_P(
    Trees, FKReportsSubtotalTest,
    ::testing::Values(
        SubtotalCase{"a parent with its own amount",
                     {{"Food", -20.0}, {"Food:Groceries", -10.0}},
                     {{"Food", -20.0}, {"    Groceries", -10.0}, {"    Total Food", -30.0}}},
        SubtotalCase{
            "a parent without an amount of its own",
            {{"Food", 0.0}, {"Food:Groceries", -10.0}, {"Food:Dining", -5.0}},
            {{"Food", 0.0}, {"    Dining", -5.0}, {"    Groceries", -10.0}, {"    Total Food", -15.0}}},
        SubtotalCase{"a parent whose children are empty",
                     {{"Food", -20.0}, {"Food:Groceries", 0.0}},
                     {{"Food", -20.0}, {"    Total Food", -20.0}}},
        SubtotalCase{"two levels, each with its own amount",
                     {{"Earnings", 50.0}, {"Earnings:Wages", 1000.0}, {"Bonus<Earnings:Wages", 100.0}},
                     {{"Earnings", 50.0},
                      {"    Wages", 1000.0},
                      {"    Bonus", 100.0},
                      {"    Total Wages", 1100.0},
                      {"    Total Earnings", 1150.0}}}),
    [](const ::testing::TestParamInfo<SubtotalCase>& info) {
        std::string name;
        // Drops the spaces and commas, which GoogleTest does not accept in the name of a case.
        for (char c : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });
