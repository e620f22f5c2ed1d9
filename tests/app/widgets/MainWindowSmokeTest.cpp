#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "FKMainWindowModels.h"
#include "FKRegisterColumns.h"
#include "FKRegisterView.h"
#include "FKWorkInProgress.h"
#include "PVIconsWindow.h"
#include "PVPreferencesSheet.h"
#include "SessionFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QStackedWidget>

namespace {
class MainWindowSmokeTest : public SessionFixture {
protected:
    // The application opened on a generated household.
    PVApplication& startOnHousehold() {
        std::filesystem::create_directories(dataFolder());
        {
            FKDocumentDatabase database(standalonePath());
            FKHouseholdGenerator::generate(300, 3, 5);
        }
        return start();
    }
};

TEST_F(MainWindowSmokeTest, AHouseholdOpensToItsRegisterWithPreferencesAndIcons) {
    PVApplication& application = startOnHousehold();
    ASSERT_NE(application.document(), nullptr);
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GT(application.document()->models().accounts().rowCount(), 3);
    EXPECT_NE(window->selectedAccount(), nullptr);
    EXPECT_TRUE(application.window().removeAccountAction()->isEnabled());

    application.window().preferencesAction()->trigger();
    auto* sheet = modal<PVPreferencesSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
    EXPECT_FALSE(sheet->isVisible());

    application.window().showIconsAction()->trigger();
    PVIconsWindow* icons = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<PVIconsWindow*>(top)) icons = found;
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->isVisible());
    EXPECT_EQ(icons->parentWidget(), nullptr);
}

// At 1280x800 a user opening the application sees the whole register, running balances included.
TEST_F(MainWindowSmokeTest, AllTenRegisterColumnsFitAt1280x800) {
    PVApplication& application = startOnHousehold();
    ASSERT_NE(application.document(), nullptr);
    application.window().resize(1280, 800);
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    FKRegisterView* table = window->transactionsTable();
    QHeaderView* header = table->horizontalHeader();
    ASSERT_TRUE(processEventsUntil([&] { return table->viewport()->width() > 800; }));
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(header->isSectionHidden(tag));
        EXPECT_GE(header->sectionViewportPosition(tag), 0);
        EXPECT_LE(header->sectionViewportPosition(tag) + header->sectionSize(tag),
                  table->viewport()->width());
    }
    EXPECT_GE(header->sectionSize(FKRegisterColumns::kBalance),
              table->fontMetrics().horizontalAdvance("-$ 99,999.99"));
}

// Each sheet of the Account and Transaction menus opens over a generated household and cancels.
TEST_F(MainWindowSmokeTest, TheAccountAndRegisterSheetsOpenFromTheirMenus) {
    PVApplication& application = startOnHousehold();
    ASSERT_NE(application.document(), nullptr);
    application.updateActions();
    EXPECT_FALSE(application.window().action("editTransaction")->isEnabled()) << "no transaction selected";
    for (const char* item :
         {"newAccount", "showAccountInfo", "adjustEndingBalance", "transfer", "calculateCurrency",
          "newTransaction", "purgeTransactions", "editColumnsToShow"}) {
        SCOPED_TRACE(item);
        QAction* action = application.window().action(item);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        auto* sheet = modal<QDialog>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(application.workInProgress().busy());
        sheet->reject();
        EXPECT_TRUE(processEventsUntil([&] { return !sheet->isVisible(); }));
        EXPECT_FALSE(application.workInProgress().busy());
    }
}
} // namespace
