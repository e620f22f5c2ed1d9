/*
 * Starts the whole application and works its main window through menu actions, as a user would.
 * Some tests open a generated household, written to the standalone path before the start, and one
 * begins with a new file. Each then triggers actions or measures the window, and looks up the
 * resulting sheets and windows among the modal or top-level widgets. Events must be processed
 * between steps, because layout and the closing of sheets may finish only later.
 */
#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "FKMainWindowModels.h"
#include "FKRegisterColumns.h"
#include "FKRegisterView.h"
#include "FKWorkInProgress.h"
#include "PVIconsWindow.h"
#include "PVPreferencesSheet.h"
#include "SessionFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>

#include <map>

namespace {
class MainWindowSmokeTest : public SessionFixture {
protected:
    // The application opened on a generated household, whose overdue schedules bring the question
    // after opening: it is answered Cancel.
    PVApplication& startOnHousehold() {
        std::filesystem::create_directories(dataFolder());
        {
            // The inner scope closes this database before the application opens the same file.
            FKDocumentDatabase database(standalonePath());
            FKHouseholdGenerator::generate(300, 3, 5);
        }
        PVApplication& application = start();
        QMessageBox* due = modal();
        EXPECT_TRUE(due && due->objectName() == "scheduledTransactionsDue");
        // The check above does not end the helper when the question is missing, so the pointer is
        // tested again before use.
        if (due) due->reject();
        // Tests look at enabled actions and open further sheets, so the work begun by the opening
        // has to be over first.
        processEventsUntil([&] { return !application.workInProgress().busy(); });
        return application;
    }
};

TEST_F(MainWindowSmokeTest, AHouseholdOpensToItsRegisterWithPreferencesAndIcons) {
    PVApplication& application = startOnHousehold();
    ASSERT_NE(application.document(), nullptr);
    // The cast gives null when the current page is some other widget, so the assertion below also
    // checks the page's type.
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Three accounts were generated, so more than three rows means the list holds further rows
    // besides them.
    EXPECT_GT(application.document()->models().accounts().rowCount(), 3);
    EXPECT_NE(window->selectedAccount(), nullptr);
    EXPECT_TRUE(application.window().removeAccountAction()->isEnabled());

    application.window().preferencesAction()->trigger();
    auto* sheet = modal<PVPreferencesSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
    EXPECT_FALSE(sheet->isVisible());

    application.window().showIconsAction()->trigger();
    // The icons window has no parent and so cannot be found as a child of the main window; the
    // search goes through all top-level widgets.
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
    // The resize reaches the table through the layout, so the columns are measured only once the
    // viewport has grown past 800 pixels.
    ASSERT_TRUE(processEventsUntil([&] { return table->viewport()->width() > 800; }));
    // The tag serves as the header's logical index, so the check holds in whatever order the
    // columns are displayed.
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(header->isSectionHidden(tag));
        // A left edge of at least 0 and a right edge within the viewport mean that the column
        // shows without scrolling.
        EXPECT_GE(header->sectionViewportPosition(tag), 0);
        EXPECT_LE(header->sectionViewportPosition(tag) + header->sectionSize(tag),
                  table->viewport()->width());
    }
    // The balance column must be as wide as its widest cell asks for; an assertion stops at the
    // first row that fails instead of reporting hundreds.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        ASSERT_GE(header->sectionSize(FKRegisterColumns::kBalance),
                  table->sizeHintForIndex(table->model()->index(row, FKRegisterColumns::kBalance)).width());
    // A date shows whole: its text and the cell's margins on both sides.
    int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        QString date = table->model()->index(row, FKRegisterColumns::kDate).data().toString();
        ASSERT_LE(table->fontMetrics().horizontalAdvance(date) + margins,
                  header->sectionSize(FKRegisterColumns::kDate))
            << row;
    }
}

// New, Edit and Delete show their keys in the Transaction menu, and no two items share a key.
TEST_F(MainWindowSmokeTest, TheTransactionItemsCarryShortcutsThatClashWithNoOther) {
    PVApplication& application = startOnHousehold();
    FKApplicationWindow& window = application.window();
    EXPECT_EQ(window.action("newTransaction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(window.action("editTransaction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(window.action("deleteTransaction")->shortcut(), QKeySequence(Qt::Key_Delete));
    std::map<QString, QString> owners;
    for (QMenu* menu : window.menus())
        for (QAction* item : menu->actions()) {
            // Items without a key are passed over, or their empty strings would count as clashes
            // with each other.
            if (item->shortcut().isEmpty()) continue;
            QString key = item->shortcut().toString();
            // emplace leaves an existing entry alone and returns false, so on a clash owners[key]
            // still names the item that had the key first.
            EXPECT_TRUE(owners.emplace(key, item->objectName()).second)
                << key.toStdString() << " on " << item->objectName().toStdString() << " and "
                << owners[key].toStdString();
        }
    // The standard Print key depends on the platform, so it is looked up by its text; finding it
    // also shows that the loop really collected keys from the menus.
    EXPECT_EQ(owners.count(QKeySequence(QKeySequence::Print).toString()), 1u);
}

// Every item of the Lists menu opens its own window, parentless, in front, showing the new file's lists.
TEST_F(MainWindowSmokeTest, EachListsMenuItemOpensItsWindow) {
    PVApplication& application = start();
    ASSERT_NE(application.document(), nullptr);
    QMenu* lists = nullptr;
    for (QMenu* menu : application.window().menus())
        if (menu->title() == "&Lists") lists = menu;
    ASSERT_NE(lists, nullptr);
    struct Case {
        const char* action;
        const char* window;
    } cases[] = {{"showPayees", "payeesWindow"},
                 {"showCategories", "categoriesWindow"},
                 {"showClasses", "classesWindow"},
                 {"showCurrencies", "currenciesWindow"},
                 {"showTransactionTypes", "transactionTypesWindow"}};
    // Ties the table to the menu: an item added to the menu, even a separator, fails here until
    // the table is brought in line.
    ASSERT_EQ(lists->actions().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* item = nullptr;
        for (QAction* action : lists->actions())
            if (action->objectName() == c.action) item = action;
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QWidget* shown = nullptr;
        // The object name identifies the window, and only parentless widgets and other windows are
        // in this list.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == c.window) shown = top;
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->parentWidget(), nullptr);
        EXPECT_FALSE(shown->windowTitle().isEmpty());
        auto* view = shown->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        // The payees list is exempt from the row count; the other four must come with at least two
        // rows in a new file.
        if (std::string(c.window) != "payeesWindow") {
            EXPECT_GT(view->model()->rowCount(), 1);
        }
    }
}

// Each sheet of the Account and Transaction menus opens over a generated household and cancels.
TEST_F(MainWindowSmokeTest, TheAccountAndRegisterSheetsOpenFromTheirMenus) {
    PVApplication& application = startOnHousehold();
    ASSERT_NE(application.document(), nullptr);
    // Brings the enabled states up to date before they are read; with no transaction selected,
    // Edit has to be off, which is why it is absent from the loop below.
    application.updateActions();
    EXPECT_FALSE(application.window().action("editTransaction")->isEnabled()) << "no transaction selected";
    for (const char* item :
         {"newAccount", "showAccountInfo", "adjustEndingBalance", "transfer", "calculateCurrency",
          "newTransaction", "purgeTransactions", "editColumnsToShow", "showUpcomingTransactions"}) {
        SCOPED_TRACE(item);
        QAction* action = application.window().action(item);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        auto* sheet = modal<QDialog>();
        ASSERT_NE(sheet, nullptr);
        // An open sheet counts as work in progress. Its end is awaited before the next item is
        // triggered, since a document still busy could refuse the next sheet.
        EXPECT_TRUE(application.workInProgress().busy());
        sheet->reject();
        EXPECT_TRUE(processEventsUntil([&] { return !sheet->isVisible(); }));
        EXPECT_FALSE(application.workInProgress().busy());
    }
}
} // namespace
