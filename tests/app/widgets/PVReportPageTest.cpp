#include "PVReportPage.h"
#include "FKBudgetSheet.h"
#include "FKBudgetTableView.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDefaults.h"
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
#include <QTableView>

#include <gtest/gtest.h>

#include <tuple>

namespace {
QString joinedWords(const QString& pdf) {
    QStringList texts;
    for (const auto& word : PdfText::words(pdf))
        texts << word.text;
    return texts.join(' ');
}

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
        household.defaults.setObject(FKReports::kCustomPeriod, PVReportController::kPeriodKey);
        household.defaults.setObject(Date::fromUnixTime(1640995200.0), PVReportController::kStartDateKey);
        household.defaults.setObject(Date::fromUnixTime(1798761600.0), PVReportController::kEndDateKey);
        household.defaults.setObject(FKReports::kExpense, PVReportController::kAmountsKey);
        household.defaults.setObject(FKReports::kTable, PVReportController::kTypeKey);
        page.resize(900, 600);
        page.activate();
    }
    QString print(const FKPrintingView& view) {
        QString pdf = toQString(household.folder.file("report.pdf"));
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(view.print(printer));
        return pdf;
    }
    void choose(QComboBox* popup, int index) {
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }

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
    EXPECT_EQ(names.value(autoRow + 1), "    Fuel");
    EXPECT_TRUE(names.contains("    Total Auto"));
    EXPECT_FALSE(table->model()->index(autoRow + 1, 0).data(Qt::DecorationRole).isNull()) << "its icon";
    QModelIndex fuelAmount = table->model()->index(autoRow + 1, 2);
    EXPECT_EQ(fuelAmount.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(page.totalField()->text(), "Total: " + toQString(page.controller().totalAsString()));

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
    EXPECT_FALSE(amounts->item(FKReports::kAllAmounts)->isEnabled());
    choose(page.typePopup(), FKReports::kTable);
    EXPECT_TRUE(amounts->item(FKReports::kAllAmounts)->isEnabled());
}

TEST_F(PVReportPageTest, TheDetailSheetListsTheSelectedRowsTransactions) {
    choose(page.groupPopup(), FKReports::kByCategory);
    QTableView* table = page.table(FKReports::kByCategory);
    int fuel = static_cast<int>(column(*table->model(), 1).indexOf("    Fuel"));
    ASSERT_GE(fuel, 0);
    table->selectRow(fuel);
    page.controller().showDetail();
    ASSERT_NE(page.detailSheet(), nullptr);
    EXPECT_TRUE(page.detailSheet()->isVisible());
    size_t expected = page.controller().reportItems()[static_cast<size_t>(fuel)]->transactions().size();
    EXPECT_EQ(page.detailSheet()->transactionsModel().rowCount(), static_cast<int>(expected));
    page.detailSheet()->edit();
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

// The sheet lives on the page's window, which stays when the page goes with its document.
TEST_F(PVReportPageTest, TheDetailSheetGoesWithItsPage) {
    auto* other = new PVReportPage(
        household.defaults, nullptr, [this] { return &opener; }, &window);
    other->activate();
    choose(other->groupPopup(), FKReports::kByCategory);
    QTableView* table = other->table(FKReports::kByCategory);
    table->selectRow(static_cast<int>(column(*table->model(), 1).indexOf("    Fuel")));
    other->controller().showDetail();
    QPointer<QDialog> sheet = other->detailSheet();
    ASSERT_FALSE(sheet.isNull());
    delete other;
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(PVReportPageTest, ThePrintHoldsTheTitlesAndTheTotal) {
    household.defaults.setObject(FKReports::kLastQuarter, PVReportController::kPeriodKey);
    PVReportPage fresh(household.defaults, nullptr, nullptr, &window);
    fresh.activate();
    choose(fresh.groupPopup(), FKReports::kByCategory);
    for (int type : {int(FKReports::kTable), int(FKReports::kChart)}) {
        choose(fresh.typePopup(), type);
        QString words = joinedWords(print(*fresh.printingView()));
        EXPECT_TRUE(words.contains("Account: All")) << words.toStdString();
        for (const char* part : {"By: Category", "Period: Last Quarter", "Amounts: Expense"})
            EXPECT_TRUE(words.contains(part)) << words.toStdString();
        EXPECT_TRUE(words.contains("Total: $")) << words.toStdString();
    }
}

class PVBudgetPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        FKDefaults::registerDefaults(household.defaults);
        household.defaults.setObject(1, PVBudgetController::kShowEmptyKey);
        window.resize(900, 600);
        page.resize(900, 600);
        page.show();
        page.activate();
        QApplication::processEvents();
    }
    // Each total starts where its column starts, in the page's coordinates.
    void expectTotalsUnderTheirColumns(int first) {
        QApplication::processEvents();
        QHeaderView* header = page.table()->horizontalHeader();
        for (int k = 0; k < 3; ++k) {
            int x =
                header->viewport()->mapTo(&page, QPoint(header->sectionViewportPosition(first + k), 0)).x();
            QLabel* field = page.totalField(k);
            EXPECT_EQ(field->mapTo(&page, QPoint(0, 0)).x(), x) << k;
            EXPECT_EQ(field->width(), header->sectionSize(first + k)) << k;
        }
        EXPECT_EQ(page.captionField()->geometry().right() + 1, page.totalField(0)->geometry().left());
    }
    int rowOf(const QString& name) {
        return static_cast<int>(column(*page.table()->model(), 1).indexOf(name));
    }

    HouseholdDocument household{300};
    QWidget window;
    PVBudgetPage page{household.defaults, nullptr, nullptr, &window};
};

TEST_F(PVBudgetPageTest, TheTotalsStayUnderTheirColumns) {
    household.defaults.setObject(FKReports::kByCategory, PVBudgetController::kGroupKey);
    page.activate();
    expectTotalsUnderTheirColumns(2);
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
    page.budgetSheet()->setValues(120.0, true);
    page.budgetSheet()->accept();
    EXPECT_FALSE(page.budgetSheet()->isVisible());
    EXPECT_EQ(FKDCategory::findFirstByName("Food")->budgetAmount(), -120.0);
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
    QPointer<QDialog> sheet = other->budgetSheet();
    ASSERT_FALSE(sheet.isNull());
    delete other;
    EXPECT_TRUE(sheet.isNull());
}
} // namespace
