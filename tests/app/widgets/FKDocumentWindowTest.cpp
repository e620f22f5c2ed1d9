/*
 * Drives a real document window over a generated household and compares what its widgets show with
 * the models, the stored defaults and the database. The base fixture builds the household first
 * and the window on top of it, so the tests act through the window and then look either at the
 * shared models or, with plain SQL, beneath them. Some effects arrive only through the event loop,
 * and there the tests pump events before they look. Two derived fixtures change only the size of
 * the household: one without transactions for exact balances, one with thousands of rows for the
 * selection.
 */
#include "FKDocumentWindow.h"

#include "FKBalanceDisplay.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKRegisterColumns.h"
#include "FKRegisterTableModel.h"
#include "FKRegisterView.h"
#include "HouseholdDocument.h"
#include "PVPreferencesController.h"
#include "PVPreferencesSheet.h"
#include "ProcessEventsUntil.h"
#include "QtText.h"
#include "RVGeneralTableView.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
class FKDocumentWindowTest : public ::testing::Test {
protected:
    // Derived fixtures pass other sizes here, because the household is filled in the initializer
    // list, before a test body could choose.
    explicit FKDocumentWindowTest(int transactions = 300, int accounts = 3)
        : household(transactions, accounts) {
        // The window takes references to the household's models, preferences and defaults, so it
        // must never outlive them.
        window =
            std::make_unique<FKDocumentWindow>(*household.models, household.preferences, household.defaults);
        window->resize(1100, 650);
        window->show();
    }
    // Closes the window while the household it refers to is still whole.
    ~FKDocumentWindowTest() override { window.reset(); }

    FKRegisterTableModel& transactions() { return household.models->transactions(); }
    // Runs the query on the raw handle, past the models, so a test sees what was really written.
    // It yields the first column of the first row, or -1 when there is no row or the SQL does not
    // compile; a count can therefore never be mistaken for a failure.
    int64_t count(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(household.database->database()->rawDatabaseHandle(), sql.c_str(), -1, &statement,
                           nullptr);
        int64_t n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return n;
    }
    // Answers the alert that asks before deleting.
    void answerRemoveAlert(bool remove) {
        // The alert is looked up right after this call returns, so removeAccount() must not wait
        // for the answer. A failed ASSERT leaves only this helper, not the test that called it.
        window->removeAccount();
        auto* alert = window->findChild<QMessageBox*>("removeAccountAlert");
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), "Are you sure you want to delete this account?");
        // Cancel has to be the default, so that pressing Enter by habit deletes nothing.
        EXPECT_EQ(alert->defaultButton()->text(), alert->button(QMessageBox::Cancel)->text());
        // Cancel stands unless removal is wanted and a button with the destructive role exists;
        // the button is found by role so that its wording may change.
        QAbstractButton* answer = alert->button(QMessageBox::Cancel);
        for (QAbstractButton* button : alert->buttons())
            if (alert->buttonRole(button) == QMessageBox::DestructiveRole && remove) answer = button;
        answer->click();
        // Work that the click has queued is done before the caller counts rows.
        QCoreApplication::processEvents();
    }

    HouseholdDocument household;
    std::unique_ptr<FKDocumentWindow> window;
};

TEST_F(FKDocumentWindowTest, OpensOnTheFirstAccountWithItsRegisterAndBalances) {
    EXPECT_EQ(window->tabs()->count(), 1);
    EXPECT_EQ(window->tabs()->tabText(0), "Register");
    auto first = household.models->accounts().accountAt(0);
    EXPECT_EQ(window->selectedAccount(), first);
    EXPECT_EQ(transactions().account(), first);
    EXPECT_EQ(household.models->accountBalances().account(), first);
    EXPECT_EQ(window->accountBalance()->amount()->text(),
              toQString(household.models->accountBalances().balance()));
    EXPECT_EQ(window->masterBalance()->amount()->text(),
              toQString(household.models->masterBalances().balance()));

    // The account with the most transactions is used because the row count below needs a
    // well-filled register.
    auto largest = largestAccount(*household.database);
    window->selectAccount(largest);
    EXPECT_EQ(transactions().account(), largest);
    EXPECT_GT(transactions().rowCount(), 50);
    // A tag is the logical column number, 0 to 9, and stays the same when columns are moved.
    for (int tag = 0; tag < 10; ++tag)
        EXPECT_FALSE(window->transactionsTable()->isColumnHidden(tag)) << tag;
}

// The next opening of the same database; an account that has gone since leaves the first selected.
TEST_F(FKDocumentWindowTest, TheAccountSelectedLastIsSelectedAgainAtTheNextOpening) {
    auto largest = largestAccount(*household.database);
    // If the largest account were also the first, the fallback to the first account would pass for
    // a remembered selection.
    ASSERT_NE(largest, household.models->accounts().accountAt(0));
    window->selectAccount(largest);
    // The new window is built before the assignment destroys the old one, so the selection must
    // already be kept outside the old window by selectAccount() and not only on closing.
    window = std::make_unique<FKDocumentWindow>(*household.models, household.preferences, household.defaults);
    EXPECT_EQ(window->selectedAccount(), largest);
    EXPECT_EQ(transactions().account(), largest);

    // The second half remembers an account and then deletes it while no window is open, so no
    // window can react by choosing another one. The next opening finds a remembered account that
    // is no longer listed.
    window->selectAccount(household.models->accounts().accountAt(1));
    window.reset();
    household.models->accounts().accountAt(1)->deleteAccount();
    window = std::make_unique<FKDocumentWindow>(*household.models, household.preferences, household.defaults);
    EXPECT_EQ(window->selectedAccount(), household.models->accounts().accountAt(0));
}

TEST_F(FKDocumentWindowTest, TheHeaderMenuHasTenItemsByTagAndStoresTheColumns) {
    QMenu* menu = window->transactionsTable()->columnsMenu();
    ASSERT_EQ(menu->actions().size(), 10);
    // The actions stand in tag order, so position 6 is the column with tag 6.
    QAction* memo = menu->actions()[6];
    EXPECT_EQ(memo->text(), "Memo");
    EXPECT_TRUE(memo->isChecked());
    memo->trigger();
    EXPECT_TRUE(window->transactionsTable()->isColumnHidden(6));
    EXPECT_FALSE(memo->isChecked());
    // Hiding takes the tag out of the stored list and leaves the order of the others: 6 is absent
    // between 5 and 7.
    EXPECT_EQ(FKRegisterColumns::storedColumns(household.defaults),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
    // The second trigger shows the column again, which appends it instead of returning it to its
    // old place.
    memo->trigger();
    QHeaderView* header = window->transactionsTable()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(6), 9); // back as the last column
}

// A column shows whole when it lies inside the viewport and is as wide as its widest cell.
::testing::AssertionResult showsWhole(RVGeneralTableView* table, int column) {
    int left = table->columnViewportPosition(column), width = table->columnWidth(column);
    int widest = 0;
    // Every row is measured, also those scrolled out of view, since a wide amount further down
    // would be cut as soon as it is scrolled to.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        widest = std::max(widest, table->sizeHintForIndex(table->model()->index(row, column)).width());
    // Both edges count: a column at 900 with width 150 ends at 1050 and fails in a viewport of
    // 1000, even if its texts would fit the width.
    if (left >= 0 && left + width <= table->viewport()->width() && width >= widest)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "column " << column << " at " << left << " width " << width
                                         << " needs " << widest << " in " << table->viewport()->width();
}

// The value must be in the defaults before updateForPrefs() reads them, and the events are
// processed so that the new column widths are in place when the caller measures.
void setFontSize(HouseholdDocument& household, double points) {
    household.defaults.setObject(Value(points), "fontSize");
    household.preferences.updateForPrefs();
    QCoreApplication::processEvents();
}

// Dates and money keep their whole width at any font size in a small and a large screen, the
// text columns giving up room; with room to spare Payee, Category and Memo fill the table.
TEST_F(FKDocumentWindowTest, DatesAndMoneyShowWholeAtEveryFontSizeTheTextColumnsShare) {
    FKRegisterView* table = window->transactionsTable();
    // Eight combinations are tried; the 1024 by 768 screen, for example, leaves a window of 1014
    // by 708.
    for (QSize screen : {QSize(1024, 768), QSize(1920, 1080)})
        for (double points : {9.0, 13.0, 16.0, 18.0}) {
            window->resize(screen - QSize(10, 60)); // the frame and the menu bar
            setFontSize(household, points);
            SCOPED_TRACE(testing::Message() << screen.width() << " at " << points << " pt");
            for (int column :
                 {FKRegisterColumns::kDate, FKRegisterColumns::kRealAmount, FKRegisterColumns::kBalance})
                EXPECT_TRUE(showsWhole(table, column));
            // The columns together may not exceed the viewport, or the register would need to
            // scroll sideways.
            EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
        }
    window->resize(1800, 650);
    setFontSize(household, 13);
    // Equality is asked for here, not just a fit: with 1800 pixels the columns must leave no empty
    // strip at the right.
    EXPECT_EQ(table->horizontalHeader()->length(), table->viewport()->width());
    EXPECT_GT(table->columnWidth(FKRegisterColumns::kPayeeName), table->columnWidth(FKRegisterColumns::kMemo))
        << "Payee takes the larger part";
}

// A dragged width is kept through a new font and stored with the register's columns.
TEST_F(FKDocumentWindowTest, ADraggedWidthIsKeptAndStored) {
    FKRegisterView* table = window->transactionsTable();
    QHeaderView* header = table->horizontalHeader();
    // The first layout has to be finished, or the width read next would not be the settled one.
    QCoreApplication::processEvents();
    int category = table->columnWidth(FKRegisterColumns::kCategory);
    // A resize from code sends the same header signal as a drag, yet it must not be taken for the
    // user's wish: nothing is stored, and the next layout puts the old width back.
    header->resizeSection(FKRegisterColumns::kCategory, category + 80);
    EXPECT_TRUE(FKRegisterColumns::storedWidths(household.defaults).empty()) << "only a drag counts";
    QCoreApplication::processEvents();
    ASSERT_EQ(table->columnWidth(FKRegisterColumns::kCategory), category);
    // The last pixel inside the section lies in the zone where the header starts a resize; the
    // middle of the section would start a click or a move instead.
    int edge = header->sectionViewportPosition(FKRegisterColumns::kCategory) + category - 1;
    int middle = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
    // The move is built by hand so that it reports the left button as held: the changed button is
    // none, as a move presses nothing, while the held buttons include the left one. Without that
    // the header would not go on dragging.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, middle),
                     header->viewport()->mapToGlobal(QPointF(edge + 40, middle)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, middle));
    // A new font lays the columns out again, which is the moment when a dragged width could be
    // lost.
    setFontSize(household, 15);
    // The pointer travelled 40 pixels, so the column must be exactly 40 wider than before.
    EXPECT_EQ(table->columnWidth(FKRegisterColumns::kCategory), category + 40);
    // Only the dragged column appears in the map; the widths that the layout worked out for the
    // others are not stored.
    EXPECT_EQ(FKRegisterColumns::storedWidths(household.defaults),
              (std::map<int, int>{{FKRegisterColumns::kCategory, category + 40}}));

    // A second window over the same defaults stands for the next start. It gets the size of the
    // first, so that both layouts have the same room to share out.
    FKDocumentWindow reopened(*household.models, household.preferences, household.defaults);
    reopened.resize(window->size());
    reopened.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reopened.transactionsTable()->columnWidth(FKRegisterColumns::kCategory), category + 40);
}

TEST_F(FKDocumentWindowTest, SettingTheActivePanelToItsValueDoesNothing) {
    QSignalSpy changed(window.get(), &FKDocumentWindow::activePanelChanged);
    // The register is the panel shown at the start, so this sets the value it already has and must
    // stay silent.
    window->setActivePanel(FKDocumentWindow::kRegisterPanel);
    EXPECT_EQ(changed.count(), 0);
    // A different value is announced once and turns showingAccounts() off, although the tab widget
    // stays where it is.
    window->setActivePanel(FKDocumentWindow::kReportPanel);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(window->showingAccounts());
    EXPECT_EQ(window->tabs()->currentIndex(), 0); // the report tab comes with the reports
}

TEST_F(FKDocumentWindowTest, DeleteAccountAnsweredCancelChangesNothing) {
    window->selectAccount(largestAccount(*household.database));
    // Deletion marks a row and leaves it in the table, so the counts must look at the flag; a
    // plain count would not change even after a real deletion.
    int64_t accounts = count("SELECT count(*) FROM accounts WHERE deleted = 0");
    int64_t rows = count("SELECT count(*) FROM transactions WHERE deleted = 0");
    answerRemoveAlert(false);
    EXPECT_EQ(count("SELECT count(*) FROM accounts WHERE deleted = 0"), accounts);
    EXPECT_EQ(count("SELECT count(*) FROM transactions WHERE deleted = 0"), rows);
}

TEST_F(FKDocumentWindowTest, DeleteRemovesTheAccountItsCategoryAndItsTransactions) {
    auto account = largestAccount(*household.database);
    window->selectAccount(account);
    // The identifier is noted before the deletion, because the checks afterwards go to the
    // database by number.
    std::string id = std::to_string(account->identifier());
    int64_t categories = count("SELECT count(*) FROM categories WHERE deleted = 0");
    // Without transactions at the start, the check that none remain would prove nothing.
    ASSERT_GT(count("SELECT count(*) FROM transactions WHERE deleted = 0 AND account_id = " + id), 0);
    answerRemoveAlert(true);
    // The row itself must survive with its flag set. A row that was physically gone would give -1
    // here.
    EXPECT_EQ(count("SELECT deleted FROM accounts WHERE identifier = " + id), 1);
    EXPECT_EQ(count("SELECT count(*) FROM transactions WHERE deleted = 0 AND account_id = " + id), 0);
    // Exactly one category goes, the account's own; the categories its transactions used stay.
    EXPECT_EQ(count("SELECT count(*) FROM categories WHERE deleted = 0"), categories - 1);
    // The accounts model follows through the event loop, so the window's selection can be judged
    // only after the account has left the list.
    ASSERT_TRUE(processEventsUntil([&] { return household.models->accounts().rowOf(account) < 0; }));
    EXPECT_NE(window->selectedAccount(), nullptr);
    EXPECT_NE(window->selectedAccount(), account);
}

TEST_F(FKDocumentWindowTest, AFailedDeletionLeavesTheNotificationsOn) {
    // The trigger makes any update of an account fail with a recognizable message, which breaks
    // the deletion partway. As a temporary trigger it exists only on this connection, the one the
    // document writes through.
    household.database->database()->execute(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, 'injected'); END");
    answerRemoveAlert(true);
    // The question has been answered by now, so the active modal box is a second one that reports
    // the error.
    auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->text().contains("injected")) << alert->text().toStdString();
    alert->done(0);
    // The trigger has to go before anything is saved again, or it would also refuse an account
    // update made by the save below.
    household.database->database()->execute("DROP TRIGGER refuse");

    // A record saved now is heard of at once, as no change scope holds it back.
    int heard = 0;
    ObserverToken token = FKDTransaction::notificationCenter().addObserver(
        "created", nullptr, [&](const Notification&) { ++heard; });
    auto transaction = window->selectedAccount()->createTransaction();
    transaction->setAmount(1);
    transaction->save();
    // The count is read without processing events: had the failed deletion left its change scope
    // open, the notification would still be waiting and the count would be 0.
    EXPECT_EQ(heard, 1);
}

TEST_F(FKDocumentWindowTest, PayeeTitlesKeepTheirAmpersandAndItemsCarryTheIdentifier) {
    auto payee = FKDPayee::findOrCreateByName("A&B", true);
    auto* view = window->transactionsTable();
    window->selectAccount(largestAccount(*household.database));
    // A point 3 pixels below the top of row 0 is surely inside that row, so the menu opens for a
    // transaction.
    QPoint pos(10, view->rowViewportPosition(0) + 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QMenu* payees = view->submenu(FKRegisterView::kPayeesMenu);
    ASSERT_NE(payees, nullptr);
    // The popup is closed at once; its submenus and their actions remain usable for the checks.
    view->rowMenu()->close();
    QAction* item = nullptr;
    // A single ampersand in a menu title marks a shortcut letter and vanishes, so it has to be
    // doubled to be seen: A&B becomes A&&B.
    for (QAction* action : payees->actions())
        if (action->text() == "A&&B") item = action;
    ASSERT_NE(item, nullptr);
    // The item carries the payee's number, so the choice does not have to be read back from a
    // title that was altered for display.
    EXPECT_EQ(item->data().toLongLong(), payee->identifier());
    QSignalSpy chosen(view, &FKRegisterView::menuItemChosen);
    item->trigger();
    // One choice gives one signal, whose two arguments are the submenu and the identifier of the
    // chosen item.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), FKRegisterView::kPayeesMenu);
    EXPECT_EQ(chosen.at(0).at(1).toLongLong(), payee->identifier());
    EXPECT_FALSE(view->submenu(FKRegisterView::kCategoriesMenu)->isEmpty());
    EXPECT_FALSE(view->submenu(FKRegisterView::kClassesMenu)->isEmpty());
}

TEST_F(FKDocumentWindowTest, AFontChosenInPreferencesReachesTheRegister) {
    QString family = QStringLiteral("DejaVu Serif");
    ASSERT_TRUE(QFontDatabase::families().contains(family));
    // The callback passes changed defaults on to the preferences object the window listens to;
    // without it the sheet would store the font and the register would not hear of it.
    PVPreferencesController controller(
        household.defaults, [&] { household.preferences.updateForPrefs(); }, 0xFFEEEEEE);
    PVPreferencesSheet sheet(window.get(), controller);
    controller.showPanel();
    ASSERT_TRUE(sheet.isVisible());
    // The button reads as family and size, here still those of the system font at 13 points.
    EXPECT_EQ(sheet.fontButton()->text(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() + " - 13");
    sheet.fontButton()->click();
    auto* fonts = sheet.findChild<QFontDialog*>("fontDialog");
    ASSERT_NE(fonts, nullptr);
    QFont chosen(family);
    chosen.setPointSizeF(16);
    // Setting the current font and accepting stands for a choice made by hand in the font dialog.
    fonts->setCurrentFont(chosen);
    fonts->accept();
    EXPECT_EQ(sheet.fontButton()->text(), family + " - 16");
    // The sheet's own Ok closes it; the register and the accounts table are looked at only after
    // that.
    sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(window->transactionsTable()->font().family(), family);
    EXPECT_EQ(window->transactionsTable()->font().pointSizeF(), 16);
    EXPECT_EQ(window->accountsTable()->font().family(), family);
}

TEST_F(FKDocumentWindowTest, TheOnlineBalanceWithoutAnAccountIsZeroInTheBaseCurrency) {
    // The account is taken away from the balance model directly, since the window itself keeps one
    // selected.
    household.models->accountBalances().setAccount(nullptr);
    // The popup drives the model: its entry 2 must arrive there as balance kind 2, and the amount
    // falls back to the base currency's symbol.
    window->accountBalance()->popUp()->setCurrentIndex(2);
    EXPECT_EQ(household.models->accountBalances().index(), 2);
    EXPECT_EQ(window->accountBalance()->amount()->text(), "$ 0.00");
}

// Starts without transactions, so the balances come only from what the test itself enters.
class FKDocumentWindowCurrencyTest : public FKDocumentWindowTest {
protected:
    FKDocumentWindowCurrencyTest() : FKDocumentWindowTest(0) {}
};

TEST_F(FKDocumentWindowCurrencyTest, AForeignAccountCountsInTheMasterBalanceAtItsRate) {
    for (const auto& account : FKDAccount::accounts()) { // only the euro account counts
        account->setIncludeInMasterBalance(false);
        account->save();
    }
    // The rate counts euros per unit of the base currency, so amounts are divided by it: 80 / 0.8
    // = 100.
    auto euro = FKDCurrency::create({{"symbol", "€"}, {"currencyId", 978}, {"conversion", 0.8}});
    euro->save();
    auto account = FKDAccount::create({{"name", "Euro"}, {"typeIndex", 1}});
    account->setCurrency(euro);
    account->setIncludeInMasterBalance(true);
    account->saveAndUpdateCategory();
    auto deposit = account->createTransaction();
    deposit->setType(FKDTransactionType::deposit());
    deposit->setAmount(80.0);
    deposit->save();
    window->selectAccount(account);
    // The master balance is recalculated through the event loop and shown in the base currency,
    // while the account keeps showing its own 80 euros.
    ASSERT_TRUE(processEventsUntil([&] { return window->masterBalance()->amount()->text() == "$ 100.00"; }))
        << window->masterBalance()->amount()->text().toStdString();
    EXPECT_EQ(window->accountBalance()->amount()->text(), "€ 80.00");
}

// Puts 6000 transactions into a single account, so that row 5000 exists and lies far below the
// first rows.
class FKDocumentWindowLargeTest : public FKDocumentWindowTest {
protected:
    FKDocumentWindowLargeTest() : FKDocumentWindowTest(6000, 1) {}
};

TEST_F(FKDocumentWindowLargeTest, TheSelectedTransactionStaysSelectedWhenAnotherIsSaved) {
    window->selectAccount(largestAccount(*household.database));
    ASSERT_GT(transactions().rowCount(), 5001);
    FKRegisterView* view = window->transactionsTable();
    view->selectRow(5000);
    // The transactions themselves are kept, not their row numbers, because rows may stand
    // elsewhere after the model is rebuilt.
    auto selected = transactions().transactionAt(5000);
    auto other = transactions().transactionAt(10);
    other->setAmount(other->amount() + 1);
    other->save();
    // The spy is attached after the save, so the reset has to come later from the event loop; one
    // inside save() would go unseen and the wait would fail.
    QSignalSpy resets(&transactions(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(processEventsUntil([&] { return resets.count() > 0; }));
    // A model reset empties the view's selection, so finding the row selected means that it was
    // looked up and selected anew.
    QModelIndexList rows = view->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(transactions().transactionAt(rows[0].row()), selected);
    // The current index is separate from the selection, and keyboard movement starts from it, so
    // it must be restored too.
    EXPECT_EQ(transactions().transactionAt(view->currentIndex().row()), selected);
}
} // namespace
