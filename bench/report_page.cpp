// The report tab on a generated household of 100,000 transactions in 10 accounts, opened from its file,
// each wait timed from the input to the page painted (the models and views changed and the window
// grabbed):
// - the tab's first show: choosing the tab in the window's tab bar, its report calculated the first
//   time (every transaction record read);
// - the pie chart: choosing "Chart" in the report pop-up while the category table shows;
// - the category table: choosing "Category" in the grouping pop-up, against the plain SQL GROUP BY of
//   the same transactions by category.
// The report covers the whole household's expense. Run: build/release/bench/report_page. Measured in
// five runs at loads of 5 to 9: first show 62.8-82.6 ms, median 63.8 (104.9-119.3 before, when every
// calculation read every split and each row held its transaction; most of it is now reading every
// transaction record once), chart 16.3-19.6 ms (71.8-114.5, when a choice calculated the report twice),
// category table 20.7-24.2 ms, 0.34-0.41 of the GROUP BY (117.9-184.0 ms, 1.6-3.1). Since the report's
// rows take half the memory (32 bytes, categories by number), five runs alternating with the build
// before, at a load of about 20: first show 51.9-70.8 ms, median 53.8 (52.7-74.5, median 62.4), chart
// 15.7-17.9 ms (15.2-27.1), category table 20.1-23.7 ms, 0.36-0.37 (19.6-43.6 ms, 0.35-0.69). The run
// fails when a figure misses its limit.
#include "BenchTimer.h"
#include "CategoryGroupBy.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "OffscreenApplication.h"
#include "PVPieChartView.h"
#include "PVReportPage.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
constexpr int kRuns = 5;
constexpr double kFirstShowLimitMs = 100.0;
constexpr double kChartLimitMs = 100.0;
constexpr double kTableLimitMs = 300.0;

void choose(QComboBox* popup, int index) {
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}

// The events the input queued handled, then the whole window painted.
int painted(QWidget& window) {
    QApplication::processEvents();
    return window.grab().width();
}

// The window's tabs as the document window holds them: choosing the report tab activates it.
struct ReportWindow {
    explicit ReportWindow(UserDefaults& defaults) : page(new PVReportPage(defaults, nullptr, nullptr)) {
        tabs.addTab(new QWidget, "Register");
        tabs.addTab(page, "Reports");
        QObject::connect(&tabs, &QTabWidget::currentChanged, page, [this](int index) {
            if (index == 1) page->activate();
        });
        tabs.resize(1000, 700);
        tabs.show();
        QApplication::processEvents();
    }
    QTabWidget tabs;
    PVReportPage* page; // owned by the tabs
};

bool limit(const char* what, double ms, double limitMs, int rows) {
    bool ok = ms <= limitMs;
    std::printf("%-40s %9.1f ms   limit %9.1f ms %s (%d rows)\n", what, ms, limitMs, ok ? "ok" : "OVER",
                rows);
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    OffscreenApplication application(argc, argv);
    ScratchFolder folder;
    const std::string path = folder.file("household.fkdatabase");
    {
        FKDocumentDatabase generated(path);
        FKHouseholdGenerator::generate(kTransactions, kAccounts, 42);
    }
    // Opened as the application opens a file, its records read in one go.
    FKDocumentDatabase document(path, FKDocumentDatabase::Intent::OpenExisting);
    UserDefaults defaults(folder.file("defaults.plist"));
    defaults.setObject(FKReports::kCustomPeriod, PVReportController::kPeriodKey);
    defaults.setObject(Date::fromUnixTime(1640995200.0), PVReportController::kStartDateKey);
    defaults.setObject(Date::fromUnixTime(1798761600.0), PVReportController::kEndDateKey);
    defaults.setObject(FKReports::kTable, PVReportController::kTypeKey);
    defaults.setObject(FKReports::kByCategory, PVReportController::kGroupKey);
    defaults.setObject(FKReports::kExpense, PVReportController::kAmountsKey);
    volatile int sink = 0;

    // Each first show in a window of its own, as each open document makes one.
    double firstShow = 1e300;
    int firstRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        ReportWindow window(defaults);
        firstShow = std::min(firstShow, bestMilliseconds(1, [&] {
                                 window.tabs.setCurrentIndex(1);
                                 sink = painted(window.tabs);
                             }));
        firstRows = window.page->table(FKReports::kByCategory)->model()->rowCount();
    }

    ReportWindow window(defaults);
    window.tabs.setCurrentIndex(1);
    painted(window.tabs);
    PVReportPage& page = *window.page;
    QTableView* table = page.table(FKReports::kByCategory);
    double chart = 1e300, choice = 1e300, plain = 1e300;
    int wedges = 0;
    for (int run = 0; run < kRuns; ++run) {
        chart = std::min(chart, bestMilliseconds(1, [&] {
                             choose(page.typePopup(), FKReports::kChart);
                             sink = painted(window.tabs);
                         }));
        wedges = static_cast<int>(page.chart()->chart().wedges().size());
        choose(page.typePopup(), FKReports::kTable); // untimed, as the grouping below
        painted(window.tabs);
        choose(page.groupPopup(), FKReports::kByPayee);
        painted(window.tabs);
        plain = std::min(plain, bestMilliseconds(1, [&] { sink = static_cast<int>(groupBy(document)); }));
        choice = std::min(choice, bestMilliseconds(1, [&] {
                              choose(page.groupPopup(), FKReports::kByCategory);
                              sink = painted(window.tabs) + table->model()->rowCount();
                          }));
    }
    bool ok = limit("report tab, first show (100,000)", firstShow, kFirstShowLimitMs, firstRows);
    ok = limit("pie chart (100,000)", chart, kChartLimitMs, wedges) && ok;
    std::printf("%-40s %9.1f ms   baseline (SQL GROUP BY) %9.1f ms   ratio %.2f\n",
                "report page by category (100,000)", choice, plain, choice / plain);
    ok = limit("", choice, kTableLimitMs, table->model()->rowCount()) && ok;
    return ok ? 0 : 1;
}
