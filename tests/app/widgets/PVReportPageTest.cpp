/*
 * Checks the report page and the budget page against a generated household, on screen and in
 * print. Settings are written to the household's defaults and take effect when a page is
 * activated; popups, header and controller then change the report, and the tests read the table
 * model, the chart or the detail sheet. Printed output is written to a PDF and read back as
 * positioned words, which the helpers join into text or sort into table columns. The table, its
 * report items and the printed columns share one order, so a row or column number found in one is
 * used in another.
 */
#include "PVReportPage.h"
#include "FKBudgetSheet.h"
#include "FKBudgetTableView.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDefaults.h"
#include "FKPrintLayout.h"
#include "FKPrintOperation.h"
#include "FKPrintingView.h"
#include "FKReportDetailSheet.h"
#include "FKTransactionEditorOpener.h"
#include "HouseholdDocument.h"
#include "PVBudgetPage.h"
#include "PVPieChartView.h"
#include "PdfText.h"
#include "QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <tuple>

namespace {
// Joining with single spaces lets a search find a phrase such as "By: Category", which the PDF
// yields as separate words.
QString joinedWords(const std::vector<PdfText::Word>& words) {
    QStringList texts;
    for (const auto& word : words)
        texts << word.text;
    return texts.join(' ');
}

// Prints on the application's Letter paper with margins of an inch: lines 468 points wide from x = 72.
QString printToPdf(const FKPrintingView& view, HouseholdDocument& household, QPrinter& printer) {
    FKPrintOperation::setUpPrinter(printer, QLocale(QLocale::English, QLocale::UnitedStates));
    // Every print of a household goes to the same file, so the words have to be read before the
    // next print replaces them.
    QString pdf = toQString(household.folder.file("report.pdf"));
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(view.print(printer));
    return pdf;
}

// A column without words keeps an empty text and zeros for left and right; spanRight is set in any
// case.
struct PrintedCell {
    QString text;
    double left = 0, right = 0; // of the words
    double spanRight = 0;       // of the column
};

// The words of a printed line that lie within each column of `table` as `view` printed it on `printer`,
// by column identifier.
QHash<QString, PrintedCell> printedCells(const QTableView& table, const FKPrintingView& view,
                                         const QPrinter& printer, const std::vector<PdfText::Word>& line) {
    // The columns and the spans run in parallel: spans[c] is the place of columns[c] on paper.
    auto columns = FKPrintingView::columnsOf(table);
    FKPrintLayout layout = view.layoutFor(printer);
    std::vector<FKPrintLayout::Span> spans = layout.columnSpans();
    for (auto& span : spans)
        span.x += layout.paper().leftMargin;
    QHash<QString, PrintedCell> cells;
    for (size_t c = 0; c < columns.size(); ++c) {
        PrintedCell cell{{}, 0, 0, spans[c].x + spans[c].width};
        QStringList texts;
        for (const auto& word : line) {
            // A word must lie wholly inside the column, give or take half a point. One that
            // crosses into a neighbour belongs to neither, so text that overflows its column shows
            // up as missing.
            if (word.xMin < spans[c].x - 0.5 || word.xMax > spans[c].x + spans[c].width + 0.5) continue;
            // The first word kept sets the left edge and the last one the right, which relies on
            // the line running from left to right.
            if (texts.isEmpty()) cell.left = word.xMin;
            cell.right = word.xMax;
            texts << word.text;
        }
        cell.text = texts.join(' ');
        cells.insert(columns[c].identifier, cell);
    }
    return cells;
}

// The texts stand in the model's current row order, so a position in the list is a row number, and
// indexOf() gives -1 for a text that is not shown.
QStringList column(const QAbstractItemModel& model, int section) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, section).data().toString();
    return texts;
}

// A generated household of all of 2023, reported over a custom period that covers it.
class PVReportPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page was built as a member before SetUp() runs, so these settings reach it through
        // activate() below.
        household.defaults.setObject(FKReports::kCustomPeriod, PVReportController::kPeriodKey);
        // The two times reach from a year before 2023 to three years past its end, so no generated
        // transaction falls outside the period.
        household.defaults.setObject(Date::fromUnixTime(1640995200.0), PVReportController::kStartDateKey);
        household.defaults.setObject(Date::fromUnixTime(1798761600.0), PVReportController::kEndDateKey);
        household.defaults.setObject(FKReports::kExpense, PVReportController::kAmountsKey);
        household.defaults.setObject(FKReports::kTable, PVReportController::kTypeKey);
        page.resize(900, 600);
        page.activate();
    }
    QString print(const FKPrintingView& view) { return printToPdf(view, household, printer); }
    void choose(QComboBox* popup, int index) {
        popup->setCurrentIndex(index);
        // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand.
        emit popup->activated(index);
    }

    // Stands in for the transaction editor and records each request, so a test can see what would
    // have been opened.
    struct Opener : FKTransactionEditorOpener {
        void editTransaction(const std::shared_ptr<FKDAccount>& account,
                             const std::shared_ptr<FKDTransaction>& transaction, bool isNew) override {
            edited.push_back({account, transaction, isNew});
        }
        void editTransactionFrom(PVPanelController&, const std::shared_ptr<FKDAccount>&,
                                 const std::shared_ptr<FKDTransaction>&) override {}
        std::vector<std::tuple<std::shared_ptr<FKDAccount>, std::shared_ptr<FKDTransaction>, bool>> edited;
    };

    HouseholdDocument household{600};
    // Declared before the page, its child, so that the page is destroyed first. The other way
    // round the window would delete a page that is a member of this fixture. The opener also
    // outlives the page that asks for it.
    QWidget window;
    Opener opener;
    PVReportPage page{household.defaults, nullptr, [this] { return &opener; }, &window};
    QPrinter printer;
};

TEST_F(PVReportPageTest, TheCategoryTableShowsChildrenIndentedUnderTheirParentWithTheSubtotal) {
    choose(page.groupPopup(), FKReports::kByCategory);
    QTableView* table = page.table(FKReports::kByCategory);
    EXPECT_EQ(page.controller().reportTabIndex(), 2);
    QStringList names = column(*table->model(), 1);
    int autoRow = static_cast<int>(names.indexOf("Auto"));
    ASSERT_GE(autoRow, 0) << names.join('|').toStdString();
    // Column 0 holds the icon, column 1 the name and column 2 the amount. A child is indented by
    // four spaces and follows its parent.
    EXPECT_EQ(names.value(autoRow + 1), "    Fuel");
    EXPECT_TRUE(names.contains("    Total Auto"));
    EXPECT_FALSE(table->model()->index(autoRow + 1, 0).data(Qt::DecorationRole).isNull()) << "its icon";
    QModelIndex fuelAmount = table->model()->index(autoRow + 1, 2);
    EXPECT_EQ(fuelAmount.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(page.totalField()->text(), "Total: " + toQString(page.controller().totalAsString()));

    // Sorted by amount, a child no longer stands under its parent, so the name has to carry the
    // parent as well.
    table->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    names = column(*table->model(), 1);
    EXPECT_TRUE(names.contains("Auto:Fuel")) << "sorting by amount shows full names";
    EXPECT_FALSE(page.controller().useShortNames());
}

TEST_F(PVReportPageTest, TheChartTakesItsWedgesInAmountOrderAndAllIsOffered) {
    choose(page.typePopup(), FKReports::kChart);
    EXPECT_EQ(page.controller().reportTabIndex(), 0);
    EXPECT_EQ(page.chart()->chart().wedges().size(), page.controller().items().size());
    auto* amounts = qobject_cast<QStandardItemModel*>(page.amountsPopup()->model());
    ASSERT_NE(amounts, nullptr);
    // "All" is offered for a table but not for a chart, so the entry is disabled and enabled as
    // the type changes.
    EXPECT_FALSE(amounts->item(FKReports::kAllAmounts)->isEnabled());
    choose(page.typePopup(), FKReports::kTable);
    EXPECT_TRUE(amounts->item(FKReports::kAllAmounts)->isEnabled());
}

TEST_F(PVReportPageTest, TheChartNamesSubCategoriesInFull) {
    choose(page.groupPopup(), FKReports::kByCategory);
    choose(page.typePopup(), FKReports::kChart);
    QStringList names;
    for (const auto& row : page.chart()->chart().rows())
        names << toQString(row.name);
    EXPECT_TRUE(names.contains("Auto:Fuel")) << names.join('|').toStdString();
    EXPECT_FALSE(names.contains("Fuel"));
    // Filters for names that begin with white space; none may be left from the table's
    // indentation.
    EXPECT_FALSE(names.filter(QRegularExpression("^\\s")).size()) << "no indented names";
}

// A choice that changes more than one setting calculates once, with all of them in force.
TEST_F(PVReportPageTest, AChoiceCalculatesTheReportOnce) {
    std::vector<int> groupings;
    auto token = page.controller().changes().addObserver("reportItems", nullptr, [&](const Notification&) {
        // Records the grouping in force at each notification. An extra calculation with the old
        // grouping would add an entry, so the comparison below checks both the number and the
        // timing.
        groupings.push_back(page.controller().groupBy());
    });
    choose(page.groupPopup(), FKReports::kByCategory);
    EXPECT_EQ(groupings, std::vector<int>{FKReports::kByCategory});
    groupings.clear();
    choose(page.typePopup(), FKReports::kChart);
    EXPECT_EQ(groupings.size(), 1u);
    EXPECT_FALSE(page.controller().includeTotals());
    choose(page.typePopup(), FKReports::kTable);
    choose(page.amountsPopup(), FKReports::kAllAmounts);
    // Choosing a chart now has two effects, the new type and the change from all amounts to
    // expense, and both must arrive in one notification.
    groupings.clear();
    choose(page.typePopup(), FKReports::kChart);
    EXPECT_EQ(groupings.size(), 1u) << "the chart's turn to expense is part of its one calculation";
    EXPECT_EQ(page.controller().amounts(), FKReports::kExpense);
}

TEST_F(PVReportPageTest, TheDetailSheetListsTheSelectedRowsTransactions) {
    choose(page.groupPopup(), FKReports::kByCategory);
    QTableView* table = page.table(FKReports::kByCategory);
    // The indentation is part of the displayed name and has to be included in the search.
    int fuel = static_cast<int>(column(*table->model(), 1).indexOf("    Fuel"));
    ASSERT_GE(fuel, 0);
    table->selectRow(fuel);
    page.controller().showDetail();
    ASSERT_NE(page.detailSheet(), nullptr);
    EXPECT_TRUE(page.detailSheet()->isVisible());
    // Report items and table rows run in parallel, so the row number also picks the item whose
    // transactions the sheet should list.
    size_t expected = page.controller().reportItems()[static_cast<size_t>(fuel)]->transactions().size();
    EXPECT_EQ(page.detailSheet()->transactionsModel().rowCount(), static_cast<int>(expected));
    page.detailSheet()->edit();
    // Nothing is selected in the sheet yet, so edit() must do nothing. With row 0 selected it asks
    // the opener once, for an existing transaction.
    EXPECT_TRUE(opener.edited.empty()) << "no row selected";
    page.detailSheet()->table()->selectRow(0);
    page.detailSheet()->edit();
    ASSERT_EQ(opener.edited.size(), 1u);
    const auto& [account, transaction, isNew] = opener.edited[0];
    EXPECT_EQ(account, transaction->account());
    EXPECT_FALSE(isNew);
    page.detailSheet()->reject();
    EXPECT_FALSE(page.detailSheet()->isVisible());
}

TEST_F(PVReportPageTest, TheDetailSheetShowsCategoriesAsTheRegisterDoesAndExpensesRed) {
    auto accounts = FKDAccount::accounts();
    ASSERT_GE(accounts.size(), 2u);
    // Each transaction gets its own payee, by which its row is found again whatever order the
    // sheet uses.
    auto made = [&](const std::string& payee, const FKDTransactionType::Pointer& type, double amount) {
        auto t = accounts[0]->createTransaction();
        t->setType(type);
        t->setAmount(amount);
        t->setDate(Date(700000000.0));
        t->setPayeeName(payee);
        t->save();
        return t;
    };
    auto categorised = made("Grocer", FKDTransactionType::deposit(), 20.0);
    categorised->setCategoryAndAdjustTransfer(FKDCategory::findOrCreateByFullName("Food:Groceries"));
    // made() has already saved the transaction, so the category set afterwards needs a save of its
    // own.
    categorised->save();
    auto split = made("Market", FKDTransactionType::withdrawal(), 9.0);
    // The parts 6 and 3 add up to the full 9 of the withdrawal.
    split->updateSplitAtIndex(0, FKDCategory::findOrCreateByName("Food"), nullptr, "bread", 6.0);
    split->updateSplitAtIndex(1, FKDCategory::findOrCreateByName("Auto"), nullptr, "oil", 3.0);
    split->save();
    // The transaction returned is the side of the paying account: it is expected in red, with the
    // other account's name in brackets as its category.
    auto transfer = accounts[0]->transferTo(accounts[1], Date(700000000.0), 50.0, "Move", 0);
    struct Case {
        FKDTransaction::Pointer transaction;
        QString category;
        bool red;
    };
    const std::vector<Case> cases = {
        {made("Nobody", FKDTransactionType::withdrawal(), 10.0), "", true},
        {categorised, "Food:Groceries", false},
        {split, "-SPLIT-", true},
        {transfer, toQString("[" + accounts[1]->name() + "]"), true},
    };
    FKReportDetailSheet sheet(&window, nullptr, nullptr);
    FKReportDetailSheet::Transactions shown;
    for (const Case& c : cases)
        shown.push_back(c.transaction);
    sheet.showTransactions("Details", shown);
    QAbstractItemModel& model = sheet.transactionsModel();
    ASSERT_EQ(model.rowCount(), static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        QString payee = toQString(c.transaction->payeeName());
        int row = static_cast<int>(column(model, 1).indexOf(payee));
        ASSERT_GE(row, 0) << payee.toStdString();
        EXPECT_EQ(model.index(row, 2).data().toString(), c.category) << payee.toStdString();
        QColor color = model.index(row, 3).data(Qt::ForegroundRole).value<QBrush>().color();
        EXPECT_EQ(color == QColor(Qt::red), c.red) << payee.toStdString();
        // An expense must show its minus sign as well as the colour; the one deposit shows its
        // amount of 20.00.
        EXPECT_TRUE(model.index(row, 3).data().toString().contains(c.red ? "-" : "20.00"))
            << payee.toStdString();
    }
    sheet.reject();
}

// The sheet lives on the page's window, which stays when the page goes with its document.
TEST_F(PVReportPageTest, TheDetailSheetGoesWithItsPage) {
    // Made on the heap so that the test can delete the page while the window lives on.
    auto* other = new PVReportPage(
        household.defaults, nullptr, [this] { return &opener; }, &window);
    other->activate();
    choose(other->groupPopup(), FKReports::kByCategory);
    QTableView* table = other->table(FKReports::kByCategory);
    table->selectRow(static_cast<int>(column(*table->model(), 1).indexOf("    Fuel")));
    other->controller().showDetail();
    // QPointer turns null when its object is destroyed, so it shows whether the sheet went with
    // the page.
    QPointer<QDialog> sheet = other->detailSheet();
    ASSERT_FALSE(sheet.isNull());
    delete other;
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(PVReportPageTest, ThePrintHoldsTheTitlesAndTheTotal) {
    household.defaults.setObject(FKReports::kLastQuarter, PVReportController::kPeriodKey);
    // A second page is built because the period in the defaults was changed after the fixture's
    // page had been activated.
    PVReportPage fresh(household.defaults, nullptr, nullptr, &window);
    fresh.activate();
    choose(fresh.groupPopup(), FKReports::kByCategory);
    for (int type : {int(FKReports::kTable), int(FKReports::kChart)}) {
        choose(fresh.typePopup(), type);
        QString words = joinedWords(PdfText::words(print(*fresh.printingView())));
        EXPECT_TRUE(words.contains("Account: All")) << words.toStdString();
        for (const char* part : {"By: Category", "Period: Last Quarter", "Amounts: Expense"})
            EXPECT_TRUE(words.contains(part)) << words.toStdString();
        // Last quarter depends on the day the test runs, so only the start of the total line is
        // checked, not its amount.
        EXPECT_TRUE(words.contains("Total: $")) << words.toStdString();
    }
}

// A wide window gives the category nearly all the width; on paper the amounts still print whole, at
// the right margin.
TEST_F(PVReportPageTest, ThePrintedAmountsAreWholeAndRightAligned) {
    window.resize(1280, 700);
    page.resize(1280, 700);
    window.show();
    choose(page.groupPopup(), FKReports::kByCategory);
    QApplication::processEvents();
    QTableView* table = page.table(FKReports::kByCategory);
    // Makes sure the window is wide enough to test anything: the name column must be more than
    // eight times as wide as the amount column on screen.
    ASSERT_GT(table->horizontalHeader()->sectionSize(1), 8 * table->horizontalHeader()->sectionSize(2));
    int foodRow = static_cast<int>(column(*table->model(), 1).indexOf("Food"));
    ASSERT_GE(foodRow, 0);
    QString amount = table->model()->index(foodRow, 2).data().toString();
    auto words = PdfText::words(print(*page.printingView()));
    const PdfText::Word* food = PdfText::find(words, "Food");
    ASSERT_NE(food, nullptr);
    auto line = PdfText::line(words, food->page, food->yMin, 1);
    QStringList printed;
    for (const auto& word : line)
        if (word.xMin > food->xMax) printed << word.text;
    EXPECT_EQ(printed.join(' '), amount);
    // Letter paper is 612 points wide, so with a margin of 72 the amount should end at 540.
    EXPECT_NEAR(line.back().xMax, 612 - 72, 1);
    for (const auto& word : words)
        EXPECT_FALSE(word.text.contains(QChar(0x2026))) << word.text.toStdString() << " is cut";
}

class PVBudgetPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        FKDefaults::registerDefaults(household.defaults);
        // Set after the defaults are registered and before activate(), so that the page starts
        // with this value.
        household.defaults.setObject(1, PVBudgetController::kShowEmptyKey);
        window.resize(900, 600);
        page.resize(900, 600);
        page.show();
        page.activate();
        QApplication::processEvents();
    }
    // So that no two of the three totals read alike.
    void budgetFood() {
        auto food = FKDCategory::findFirstByName("Food");
        food->setBudgetAmount(-120.0);
        food->save();
        // The category was changed directly, so the controller has to recalculate before its
        // totals are read.
        page.controller().updateBudgets();
    }
    // The total that belongs under each amount column, by the column's title.
    QHash<QString, QString> totalsByTitle() {
        const PVBudgetController& budget = page.controller();
        return {{"Budget", toQString(budget.totalBudgetAsString())},
                {"Actual", toQString(budget.totalAsString())},
                {"Difference", toQString(budget.totalDifferenceAsString())}};
    }
    // Each total starts where its own column starts, in the page's coordinates.
    void expectTotalsUnderTheirColumns(int first) {
        QApplication::processEvents();
        QHeaderView* header = page.table()->horizontalHeader();
        auto totals = totalsByTitle();
        for (int k = 0; k < 3; ++k) {
            int x =
                header->viewport()->mapTo(&page, QPoint(header->sectionViewportPosition(first + k), 0)).x();
            QLabel* field = page.totalField(k);
            EXPECT_EQ(field->mapTo(&page, QPoint(0, 0)).x(), x) << k;
            EXPECT_EQ(field->width(), header->sectionSize(first + k)) << k;
            QString title = page.table()->model()->headerData(first + k, Qt::Horizontal).toString();
            // An unknown title yields an empty text here, so a wrong `first` fails the comparison.
            EXPECT_EQ(field->text(), totals.value(title)) << title.toStdString();
        }
        // QRect::right() is the last pixel inside, hence the + 1: a caption from 0 with a width of
        // 200 has right() 199, and the first total starts at 200.
        EXPECT_EQ(page.captionField()->geometry().right() + 1, page.totalField(0)->geometry().left());
    }
    int rowOf(const QString& name) {
        // Looks in column 1, which holds the name when the page is grouped by category; -1 means
        // no such row.
        return static_cast<int>(column(*page.table()->model(), 1).indexOf(name));
    }

    HouseholdDocument household{300};
    QWidget window;
    PVBudgetPage page{household.defaults, nullptr, nullptr, &window};
    QPrinter printer;
};

TEST_F(PVBudgetPageTest, ThePrintShowsEachTotalUnderItsColumn) {
    household.defaults.setObject(FKReports::kByCategory, PVBudgetController::kGroupKey);
    page.activate();
    budgetFood();
    auto words = PdfText::words(printToPdf(*page.printingView(), household, printer));
    const PdfText::Word* caption = PdfText::find(words, "Totals:");
    ASSERT_NE(caption, nullptr);
    // A second printing view supplies the layout. It describes the page just printed because the
    // table and the printer have not changed since.
    auto cells = printedCells(*page.table(), *page.printingView(), printer,
                              PdfText::line(words, caption->page, caption->yMin, 1));
    auto totals = totalsByTitle();
    EXPECT_EQ(cells.value("name").text, "Totals:");
    for (const char* amount : {"budgetAmountForPeriodAsString", "amountAsString", "budgetDifferenceAsString"})
        EXPECT_NEAR(cells.value(amount).right, cells.value(amount).spanRight, 1)
            << amount << " right-aligned";
    EXPECT_EQ(cells.value("budgetAmountForPeriodAsString").text, totals.value("Budget"));
    EXPECT_EQ(cells.value("amountAsString").text, totals.value("Actual"));
    EXPECT_EQ(cells.value("budgetDifferenceAsString").text, totals.value("Difference"));
    EXPECT_TRUE(joinedWords(words).contains("Budget Total: " + totals.value("Budget")))
        << "the summary follows";
}

TEST_F(PVBudgetPageTest, TheTotalsStayUnderTheirColumns) {
    household.defaults.setObject(FKReports::kByCategory, PVBudgetController::kGroupKey);
    page.activate();
    budgetFood();
    expectTotalsUnderTheirColumns(2);
    // Checked again after each thing that can move the columns: a section resized by hand, a wider
    // page and a grouping with one column fewer in front.
    page.table()->horizontalHeader()->resizeSection(2, 170);
    expectTotalsUnderTheirColumns(2);
    page.resize(1100, 600);
    QApplication::processEvents();
    expectTotalsUnderTheirColumns(2);
    page.controller().setGroupBy(FKReports::kByPayee);
    expectTotalsUnderTheirColumns(1);
    EXPECT_EQ(page.table()->model()->headerData(0, Qt::Horizontal).toString(), "Payee");
}

TEST_F(PVBudgetPageTest, TheBudgetSheetStoresAnExpenseBudgetNegative) {
    household.defaults.setObject(FKReports::kByCategory, PVBudgetController::kGroupKey);
    page.activate();
    int food = rowOf("Food");
    ASSERT_GE(food, 0);
    page.table()->selectRow(food);
    auto* model = page.table()->model();
    page.controller().handleDoubleClick(food, "name");
    ASSERT_NE(page.budgetSheet(), nullptr);
    EXPECT_TRUE(page.budgetSheet()->isVisible());
    // The sheet takes an amount without a sign and a flag for an expense; 120 with true is stored
    // as -120, and opening the sheet again splits it back into 120 and true.
    page.budgetSheet()->setValues(120.0, true);
    page.budgetSheet()->accept();
    EXPECT_FALSE(page.budgetSheet()->isVisible());
    EXPECT_EQ(FKDCategory::findFirstByName("Food")->budgetAmount(), -120.0);
    // Storing the budget may rebuild the table, so the row is looked up and selected again before
    // the next edit.
    food = rowOf("Food");
    page.table()->selectRow(food);
    page.controller().editBudget();
    EXPECT_EQ(page.budgetSheet()->amount(), 120.0);
    EXPECT_TRUE(page.budgetSheet()->withdrawal());
    page.budgetSheet()->reject();
    EXPECT_FALSE(model->index(food, 0).data(Qt::DecorationRole).isNull());
}

TEST_F(PVBudgetPageTest, TheBudgetSheetGoesWithItsPage) {
    household.defaults.setObject(FKReports::kByCategory, PVBudgetController::kGroupKey);
    auto* other = new PVBudgetPage(household.defaults, nullptr, nullptr, &window);
    other->activate();
    int food = static_cast<int>(column(*other->table()->model(), 1).indexOf("Food"));
    ASSERT_GE(food, 0);
    other->table()->selectRow(food);
    other->controller().handleDoubleClick(food, "name");
    // The sheet must be gone once its page is deleted, although the window given to the page is
    // still there.
    QPointer<QDialog> sheet = other->budgetSheet();
    ASSERT_FALSE(sheet.isNull());
    delete other;
    EXPECT_TRUE(sheet.isNull());
}
} // namespace
