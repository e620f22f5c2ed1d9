#include "FKBudgetTableView.h"
#include "FKDefaults.h"
#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "FKPrintingView.h"
#include "FKReportTableModel.h"
#include "PVBudgetPage.h"
#include "PVReportPage.h"
#include "SessionFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

namespace {
using ReportTabsSmokeTest = SessionFixture;

// The standalone database holds a generated household; the report covers its years.
TEST_F(ReportTabsSmokeTest, EachTabShowsTheHouseholdWhenItBecomesActive) {
    std::filesystem::create_directories(dataFolder());
    {
        FKDocumentDatabase database(standalonePath());
        FKHouseholdGenerator::generate(400, 3, 5);
    }
    // The document keeps its choices in the standard defaults, where the application registers its own.
    UserDefaults& standard = UserDefaults::standardUserDefaults();
    FKDefaults::registerDefaults(standard);
    standard.setObject(FKReports::kCustomPeriod, PVReportController::kPeriodKey);
    standard.setObject(Date::fromUnixTime(1640995200.0), PVReportController::kStartDateKey);
    standard.setObject(Date::fromUnixTime(1798761600.0), PVReportController::kEndDateKey);
    standard.setObject(1, PVBudgetController::kShowEmptyKey);
    PVApplication& application = start();
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    QTabWidget* tabs = window->tabs();
    ASSERT_EQ(tabs->count(), 4);

    tabs->setCurrentIndex(FKDocumentWindow::kReportPanel);
    EXPECT_EQ(window->activePanel(), FKDocumentWindow::kReportPanel);
    auto* report = dynamic_cast<PVReportPage*>(tabs->widget(FKDocumentWindow::kReportPanel));
    ASSERT_NE(report, nullptr);
    EXPECT_GT(report->table(FKReports::kByCategory)->model()->rowCount(), 3);
    EXPECT_NE(report->controller().total(), 0.0);
    EXPECT_TRUE(window->canPrint());
    EXPECT_NE(window->printingView(), nullptr);

    tabs->setCurrentIndex(FKDocumentWindow::kBudgetPanel);
    auto* budget = dynamic_cast<PVBudgetPage*>(tabs->widget(FKDocumentWindow::kBudgetPanel));
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->controller().period(), FKReports::kThisMonth);
    EXPECT_GT(budget->table()->model()->rowCount(), 3);
    EXPECT_FALSE(budget->totalField(0)->text().isEmpty());
    EXPECT_NE(window->printingView(), nullptr);
    for (const char* key : {PVReportController::kPeriodKey, PVReportController::kStartDateKey,
                            PVReportController::kEndDateKey, PVBudgetController::kShowEmptyKey})
        standard.removeObject(key);
}

// Whatever the grouping before, By Category keeps its icon column narrow and gives the names the rest.
TEST_F(ReportTabsSmokeTest, TheBudgetsIconColumnStaysNarrowAfterAnotherGrouping) {
    std::filesystem::create_directories(dataFolder());
    {
        FKDocumentDatabase database(standalonePath());
        FKHouseholdGenerator::generate(100, 2, 3);
    }
    PVApplication& application = start();
    if (QMessageBox* due = modal()) due->reject();
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    window->tabs()->setCurrentIndex(FKDocumentWindow::kBudgetPanel);
    auto* budget = dynamic_cast<PVBudgetPage*>(window->tabs()->widget(FKDocumentWindow::kBudgetPanel));
    ASSERT_NE(budget, nullptr);
    QHeaderView* header = budget->table()->horizontalHeader();
    for (int before :
         {PVBudgetController::kByPayee, PVBudgetController::kByClass, PVBudgetController::kByCategory}) {
        SCOPED_TRACE(before);
        budget->controller().setGroupBy(before);
        budget->controller().setGroupBy(PVBudgetController::kByCategory);
        EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
        EXPECT_EQ(header->sectionSize(0), FKReportTableModel::kIconColumnWidth);
        EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
    }
}
} // namespace
