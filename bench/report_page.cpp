// The report tab on a generated household of 100,000 transactions in 10 accounts: from choosing
// "Category" in the grouping pop-up to the table filled and the page painted, against the plain SQL
// GROUP BY of the same transactions by category.
#include "BenchTimer.h"
#include "CategoryGroupBy.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "OffscreenApplication.h"
#include "PVReportPage.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
constexpr double kLimitMs = 300.0;

void choose(QComboBox* popup, int index) {
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}
} // namespace

int main(int argc, char** argv) {
    OffscreenApplication application(argc, argv);
    ScratchFolder folder;
    FKDocumentDatabase document(folder.file("household.fkdatabase"));
    FKHouseholdGenerator::generate(kTransactions, kAccounts, 42);
    UserDefaults defaults(folder.file("defaults.plist"));
    // The whole household, as a table of expenses.
    defaults.setObject(FKReports::kCustomPeriod, PVReportController::kPeriodKey);
    defaults.setObject(Date::fromUnixTime(1640995200.0), PVReportController::kStartDateKey);
    defaults.setObject(Date::fromUnixTime(1798761600.0), PVReportController::kEndDateKey);
    defaults.setObject(FKReports::kTable, PVReportController::kTypeKey);
    defaults.setObject(FKReports::kExpense, PVReportController::kAmountsKey);

    PVReportPage page(defaults, nullptr, nullptr);
    page.resize(1000, 700);
    page.show();
    page.activate();
    QApplication::processEvents();
    QTableView* table = page.table(FKReports::kByCategory);
    volatile int sink = 0;
    volatile double baseline = 0.0;
    double choice = 1e300, plain = 1e300;
    for (int run = 0; run < 5; ++run) {
        choose(page.groupPopup(), FKReports::kByPayee); // untimed: so that the choice changes the grouping
        plain = std::min(plain, bestMilliseconds(1, [&] { baseline = groupBy(document); }));
        choice = std::min(choice, bestMilliseconds(1, [&] {
                              choose(page.groupPopup(), FKReports::kByCategory);
                              sink = page.grab().width() + table->model()->rowCount();
                          }));
    }
    std::printf("%-40s %9.1f ms   baseline (SQL GROUP BY) %9.1f ms   ratio %.2f\n",
                "report page by category (100,000)", choice, plain, choice / plain);
    std::printf("%-40s %9.1f ms   limit %9.1f ms %s (%d rows)\n", "", choice, kLimitMs,
                choice <= kLimitMs ? "ok" : "OVER", table->model()->rowCount());
    return choice <= kLimitMs ? 0 : 1;
}
