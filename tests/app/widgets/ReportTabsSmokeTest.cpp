/*
 * Starts the whole application and checks that the report and budget tabs fill with data, keep
 * their column widths and follow the preferences, as do the list windows. Tests that need data
 * generate a household into the standalone database first and close it before start() runs. The
 * preference tests skip that step, change the font size in the document's preferences and then
 * compare the tables' fonts. Choices written to the standard defaults outlive a test, so the one
 * that sets them also removes them.
 */
#include "FKBudgetTableView.h"
#include "FKDefaults.h"
#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "FKListWindow.h"
#include "FKListWindows.h"
#include "FKPayeesWindow.h"
#include "FKPreferencesCenter.h"
#include "FKPrintingView.h"
#include "FKScheduledTransactionsWindow.h"
#include "PVBudgetPage.h"
#include "PVEditCurrenciesWindow.h"
#include "PVReportPage.h"
#include "RVGeneralTableView.h"
#include "SessionFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

namespace {
using ReportTabsSmokeTest = SessionFixture;

// The standalone database holds a generated household; the report covers its years.
TEST_F(ReportTabsSmokeTest, EachTabShowsTheHouseholdWhenItBecomesActive) {
    // The database is created before the application has run, so its folder has to be made here.
    std::filesystem::create_directories(dataFolder());
    {
        // The generator is handed no database, so this object has to be alive while it runs. The
        // inner block destroys it before start(), which keeps the test's own connection from
        // overlapping the application's.
        FKDocumentDatabase database(standalonePath());
        FKHouseholdGenerator::generate(400, 3, 5);
    }
    // The document keeps its choices in the standard defaults, where the application registers its own.
    UserDefaults& standard = UserDefaults::standardUserDefaults();
    // The registered defaults and the choices below have to be in place before start(), because
    // the pages are checked without any further setting of the period.
    FKDefaults::registerDefaults(standard);
    standard.setObject(FKReports::kCustomPeriod, PVReportController::kPeriodKey);
    // The two times are midnight UTC on 1 January 2022 and on 1 January 2027, a span of five
    // years.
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
    // The custom period set above belongs to the report alone; the budget keeps a period of its
    // own.
    EXPECT_EQ(budget->controller().period(), FKReports::kThisMonth);
    EXPECT_GT(budget->table()->model()->rowCount(), 3);
    EXPECT_FALSE(budget->totalField(0)->text().isEmpty());
    EXPECT_NE(window->printingView(), nullptr);
    // The standard defaults are shared by the whole process, so keys left behind would change the
    // period and rows in later tests.
    for (const char* key : {PVReportController::kPeriodKey, PVReportController::kStartDateKey,
                            PVReportController::kEndDateKey, PVBudgetController::kShowEmptyKey})
        standard.removeObject(key);
}

// Whatever the grouping before, By Category keeps its icon column narrow and the names wider.
TEST_F(ReportTabsSmokeTest, TheBudgetsIconColumnStaysNarrowAfterAnotherGrouping) {
    std::filesystem::create_directories(dataFolder());
    {
        FKDocumentDatabase database(standalonePath());
        FKHouseholdGenerator::generate(100, 2, 3);
    }
    PVApplication& application = start();
    // The generated household may have scheduled transactions due, which brings up a modal prompt
    // at the start. It is dismissed if present, and its absence is no failure.
    if (QMessageBox* due = modal()) due->reject();
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    window->tabs()->setCurrentIndex(FKDocumentWindow::kBudgetPanel);
    auto* budget = dynamic_cast<PVBudgetPage*>(window->tabs()->widget(FKDocumentWindow::kBudgetPanel));
    ASSERT_NE(budget, nullptr);
    QHeaderView* header = budget->table()->horizontalHeader();
    // Each round switches to one grouping and then back to By Category, where the widths are
    // measured. The last round sets By Category twice, which covers a repeated choice.
    for (int before :
         {PVBudgetController::kByPayee, PVBudgetController::kByClass, PVBudgetController::kByCategory}) {
        SCOPED_TRACE(before);
        budget->controller().setGroupBy(before);
        budget->controller().setGroupBy(PVBudgetController::kByCategory);
        // The limits are relative, so they hold for whatever font is in use. With rows 30 pixels
        // high the icon column may take up to 90; if it takes 40, the name column must be wider
        // than 80.
        EXPECT_LE(header->sectionSize(0), 3 * budget->table()->verticalHeader()->defaultSectionSize());
        EXPECT_GT(header->sectionSize(1), 2 * header->sectionSize(0));
    }
}
} // namespace

namespace {
// The font and row colours chosen in the preferences reach the report and budget tables.
TEST_F(ReportTabsSmokeTest, ThePreferredFontAndRowColoursReachTheReportAndBudgetTables) {
    PVApplication& application = start();
    ASSERT_NE(application.document(), nullptr);
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    FKPreferencesCenter& preferences = application.document()->preferences();
    preferences.defaults().setObject(Value(17.0), "fontSize");
    // Storing the value is only half of the change; this call passes it on to the views.
    preferences.updateForPrefs();
    // Neither tab is made current here, so the font and colours have to reach pages that have not
    // been activated.
    auto* report = dynamic_cast<PVReportPage*>(window->tabs()->widget(FKDocumentWindow::kReportPanel));
    auto* budget = dynamic_cast<PVBudgetPage*>(window->tabs()->widget(FKDocumentWindow::kBudgetPanel));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(budget, nullptr);
    auto [light, dark] = preferences.rowColors(window->palette());
    // The casts give the three tables one common pointer type, which the braced list needs.
    for (RVGeneralTableView* table : {static_cast<RVGeneralTableView*>(report->table(FKReports::kByPayee)),
                                      static_cast<RVGeneralTableView*>(report->table(FKReports::kByCategory)),
                                      static_cast<RVGeneralTableView*>(budget->table())}) {
        // 17.0 has an exact floating-point form, so plain equality is enough. Qt returns -1 here
        // for a font whose size was set in pixels.
        EXPECT_EQ(table->font().pointSizeF(), 17.0) << table->objectName().toStdString();
        ASSERT_TRUE(table->customAlternatingRowColors().has_value());
        EXPECT_EQ(table->customAlternatingRowColors()->second, dark);
    }
}
} // namespace

namespace {
// The list windows and the scheduled window follow the preferred font too.
TEST_F(ReportTabsSmokeTest, ThePreferredFontReachesTheListAndScheduledWindows) {
    PVApplication& application = start();
    FKDesktopDocument* document = application.document();
    ASSERT_NE(document, nullptr);
    document->preferences().defaults().setObject(Value(17.0), "fontSize");
    document->preferences().updateForPrefs();
    FKListWindows& lists = document->listWindows();
    document->showScheduledTransactions();
    // These windows are shown after the preferences were updated, so the test covers windows that
    // open under the chosen font.
    std::vector<QTableView*> tables = {lists.showPayees().table(), lists.showClasses().table(),
                                       lists.showCurrencies().table(), lists.showTransactionTypes().table()};
    // The scheduled window is not among the list windows, so it is looked up among the
    // application's top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* scheduled = qobject_cast<FKScheduledTransactionsWindow*>(top))
            tables.push_back(scheduled->table());
    // Four list tables and one scheduled table make five. Without this check a scheduled window
    // that was not found would go untested in silence.
    ASSERT_EQ(tables.size(), 5u);
    for (QTableView* table : tables)
        EXPECT_EQ(table->font().pointSizeF(), 17.0) << table->window()->objectName().toStdString();
}
} // namespace
