/*
 * Exercises scheduled transactions from three sides: the window that lists and edits the
 * schedules, the sheet that records what is due, and the prompt shown when a database with
 * something due is opened. Schedules are made by addSchedule with dates counted from today, so the
 * expected row order and number of due rows hold on whatever day the tests run. Window tests fill
 * the database through open(), while the prompt tests write it first and then start the whole
 * application. Input goes through real clicks and keys where selection or editing matters, and
 * results are read from the models, the form fields and the stored schedules.
 */
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKScheduledTransactionsModel.h"
#include "FKScheduledTransactionsWindow.h"
#include "FKSplitsSheet.h"
#include "FKUpcomingListModel.h"
#include "FKUpcomingTransactionsSheet.h"
#include "LocalCalendar.h"
#include "SessionFixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
using S = FKDScheduledTransaction;

// A monthly schedule paying `payee` from Checking (or another account, or paying in), starting
// `daysAgo` days before today.
void addSchedule(const std::string& payee, int daysAgo, double amount = 700.0,
                 const std::string& account = "Checking", bool deposit = false) {
    // The account is looked up by name, so it must already be saved in the open database when this
    // runs.
    auto scheduled = S::createForAccount(FKDAccount::findFirstByName(account));
    auto model = scheduled->transaction();
    model->setType(deposit ? FKDTransactionType::deposit() : FKDTransactionType::withdrawal());
    // The amount is given as a positive number for both types; the type decides the sign, so a
    // withdrawal of 100.0 is listed as -100.00.
    model->setAmount(amount);
    model->setPayeeName(payee);
    model->save();
    // The sign is turned round, so 70 gives a date 70 days back and -10 one ten days ahead.
    // Starting from the beginning of today keeps the time of day out of the comparison.
    Date start = LocalCalendar::addingDays(LocalCalendar::startOfDay(Date::now()), -daysAgo);
    scheduled->setDate(start);
    // The next date equals the start, so the series begins with nothing recorded and its first
    // occurrence still open.
    scheduled->setNextDate(start);
    scheduled->save();
}

// Finds a widget at any depth below parent by its object name and type. The result is null if
// either does not match, so renaming a widget in the application breaks the tests that look it up.
template <class Widget> Widget* child(QWidget* parent, const char* name) {
    return parent->findChild<Widget*>(name);
}

// Sends a real mouse click, so selection changes the way it does for a user. The cell's rectangle
// is in viewport coordinates, which is why the viewport gets the click; the row has to be scrolled
// into view.
void clickRow(QTableView* table, int row) {
    QRect cell = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

class ScheduledTransactionsWindowTest : public DocumentSheets {
protected:
    // Rent 70 days overdue, Gym due in ten days.
    void openTwo() {
        open([] {
            addSchedule("Rent", 70);
            addSchedule("Gym", -10, 30.0);
        });
    }
    FKScheduledTransactionsWindow& showWindow() {
        document->showScheduledTransactions();
        FKScheduledTransactionsWindow& window = document->scheduledTransactionsWindow();
        // Waits for activation so that whatever it sets off is over before a test clicks a row or
        // types.
        processEventsUntil([&] { return window.isActiveWindow(); });
        return window;
    }
};
} // namespace

TEST_F(ScheduledTransactionsWindowTest, TheWindowListsAndEditsTheSchedules) {
    openTwo();
    FKScheduledTransactionsWindow& window = showWindow();
    EXPECT_EQ(window.parentWidget(), nullptr);
    // The tester stays attached to the model for the rest of the test and aborts it if an edit or
    // a move sends inconsistent row signals.
    QAbstractItemModelTester tester(window.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView* table = window.table();
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->index(0, FKScheduledTransactionsModel::kPayee).data().toString(), "Rent");
    EXPECT_EQ(table->model()->index(0, FKScheduledTransactionsModel::kFrequency).data().toString(),
              "Monthly");

    EXPECT_EQ(child<QDateEdit>(&window, "nextDate")->date(), QDate::currentDate()) << "nothing chosen yet";

    clickRow(table, 0);
    auto* apply = child<QPushButton>(&window, "applyButton");
    auto* memo = child<QLineEdit>(&window, "memo");
    EXPECT_EQ(child<QComboBox>(&window, "payee")->currentText(), "Rent");
    EXPECT_EQ(child<QComboBox>(&window, "account")->currentText(), "Checking");
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(memo->isEnabled());
    // Typed keys make the line edit report an edit by the user, which setText() would not do with
    // textEdited.
    QTest::keyClicks(memo, "flat");
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(S::scheduledTransactions().front()->transaction()->memo(), "flat");
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);

    // A later date moves the row below Gym's; it stays selected and shown.
    auto* date = child<QDateEdit>(&window, "nextDate");
    // Rent was due 70 days ago, so 120 days more puts it 50 days ahead, behind Gym, which is due
    // in ten.
    date->setDate(date->date().addDays(120));
    apply->click();
    EXPECT_EQ(table->model()->index(0, FKScheduledTransactionsModel::kPayee).data().toString(), "Gym");
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    // The selection has to follow the schedule and not the row number: Rent is now in row 1 and
    // the form still shows it.
    EXPECT_EQ(table->selectionModel()->selectedRows().front().row(), 1);
    EXPECT_EQ(child<QComboBox>(&window, "payee")->currentText(), "Rent");
}

// A series whose last occurrence was entered says so beside its frequency.
TEST_F(ScheduledTransactionsWindowTest, AnEndedSeriesIsShownAsEnded) {
    struct Case {
        int frequency;
        int repeatCount;
        int recorded;
        QString shown;
    };
    // A single occurrence ends with its first recording even though its repeat count says forever.
    // A monthly series with a count of 2 is still running after one recording and ended after two,
    // while one that repeats forever is not ended by three.
    const Case cases[] = {{S::kOnce, S::kRepeatForever, 0, "Once"},
                          {S::kOnce, S::kRepeatForever, 1, "Once (ended)"},
                          {S::kMonthly, 2, 1, "Monthly"},
                          {S::kMonthly, 2, 2, "Monthly (ended)"},
                          {S::kMonthly, S::kRepeatForever, 3, "Monthly"}};
    open([&] {
        for (const Case& c : cases) {
            // The position in the array becomes part of the payee, "Payee 0" to "Payee 4", which
            // ties a row in the window back to its case.
            std::string payee = "Payee " + std::to_string(&c - cases);
            addSchedule(payee, 0);
            // addSchedule returns nothing, so the new schedule is found again by its unique payee.
            S::Pointer scheduled;
            for (const S::Pointer& each : S::scheduledTransactions())
                if (each->transaction()->payeeName() == payee) scheduled = each;
            scheduled->setFrequency(c.frequency);
            scheduled->setRepeatCount(c.repeatCount);
            for (int time = 0; time < c.recorded; ++time)
                scheduled->recordForDate(*scheduled->nextDate());
            scheduled->save();
        }
    });
    QAbstractItemModel* model = showWindow().table()->model();
    ASSERT_EQ(model->rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < model->rowCount(); ++row) {
        QString payee = model->index(row, FKScheduledTransactionsModel::kPayee).data().toString();
        // Rows need not come in the order of the cases, because recording changes the next dates.
        // Skipping the six characters of "Payee " leaves the index: "Payee 3" gives 3.
        const Case& c = cases[payee.mid(6).toInt()];
        SCOPED_TRACE(payee.toStdString());
        EXPECT_EQ(model->index(row, FKScheduledTransactionsModel::kFrequency).data().toString(), c.shown);
    }
}

// Rent paid from Checking in dollars, Salary paid into a euro account, both due today.
TEST_F(ScheduledTransactionsWindowTest, AmountsAreSignedInTheAccountsCurrencyAndExpensesRed) {
    open([] {
        auto euro = FKDCurrency::createWithFreeCurrencyId();
        euro->setSymbol("€");
        euro->setConversion(0.8);
        euro->save();
        auto savings = FKDAccount::create({{"name", Value("Euro Savings")}});
        savings->setCurrency(euro);
        // The account has to be saved before the schedules are added, as addSchedule finds it by
        // name.
        savings->saveAndUpdateCategory();
        addSchedule("Rent", 0, 100.0);
        addSchedule("Salary", 0, 2000.0, "Euro Savings", true);
    });
    struct Expected {
        QString payee, amount;
        bool red;
    };
    // The amounts stay in the account's own currency. The conversion of 0.8 must not touch the
    // 2,000.00 euros.
    const Expected expected[] = {{"Rent", "$ -100.00", true}, {"Salary", "€ 2,000.00", false}};
    // Runs the same checks on the window's list and on the sheet's, which number their columns
    // differently. A failed ASSERT leaves only this lambda, not the test around it.
    auto expectAmounts = [&](const QAbstractItemModel& model, int payeeColumn, int amountColumn) {
        ASSERT_EQ(model.rowCount(), 2);
        for (const Expected& e : expected) {
            // Both schedules are due on the same day, so no order is assumed: if row 0 is another
            // payee, row 1 must be the one wanted, and the next line confirms it.
            int row = model.index(0, payeeColumn).data().toString() == e.payee ? 0 : 1;
            ASSERT_EQ(model.index(row, payeeColumn).data().toString(), e.payee);
            QModelIndex amount = model.index(row, amountColumn);
            EXPECT_EQ(amount.data().toString(), e.amount);
            // A model that gives no foreground yields a default brush, which is black, so an
            // uncoloured amount counts as not red.
            EXPECT_EQ(amount.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red), e.red)
                << e.payee.toStdString();
            EXPECT_TRUE(Qt::Alignment(amount.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        }
    };
    FKScheduledTransactionsWindow& window = showWindow();
    expectAmounts(*window.table()->model(), FKScheduledTransactionsModel::kPayee,
                  FKScheduledTransactionsModel::kAmount);
    window.close();
    document->showUpcomingTransactions();
    auto* sheet = shown<FKUpcomingTransactionsSheet>();
    ASSERT_NE(sheet, nullptr);
    expectAmounts(*sheet->table()->model(), FKUpcomingListModel::kPayee, FKUpcomingListModel::kAmount);
    sheet->reject();
}

TEST_F(ScheduledTransactionsWindowTest, AnEmptyAmountKeepsTheRowAndTheWindow) {
    openTwo();
    FKScheduledTransactionsWindow& window = showWindow();
    QTableView* table = window.table();
    clickRow(table, 0);
    auto* amount = child<QLineEdit>(&window, "amount");
    amount->clear();
    // clear() empties the field from code; the key press after it reaches the field as one from
    // the user.
    QTest::keyClick(amount, Qt::Key_Backspace);
    clickRow(table, 1);
    QMessageBox* alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "You need to specify an amount for this transaction.");
    EXPECT_EQ(alert->parentWidget(), &window);
    alert->done(0);
    // The click on row 1 must be undone, so the unfinished entry stays selected and can be
    // corrected.
    EXPECT_EQ(table->selectionModel()->selectedRows().front().row(), 0);

    // The amount is still empty, so closing raises a second alert and is refused.
    window.close();
    alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    alert->done(0);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ScheduledTransactionsWindowTest, TheSplitsSheetOpensOnTheWindow) {
    openTwo();
    FKScheduledTransactionsWindow& window = showWindow();
    clickRow(window.table(), 0);
    child<QPushButton>(&window, "splitButton")->click();
    FKSplitsSheet* splits = shown<FKSplitsSheet>();
    ASSERT_NE(splits, nullptr);
    EXPECT_EQ(splits->parentWidget(), &window);
    // Comparing only the end leaves the currency symbol and sign open; 700.00 is the default
    // amount of addSchedule.
    EXPECT_TRUE(splits->table()->model()->index(0, 1).data().toString().endsWith("700.00"));
    splits->reject();
}

TEST_F(ScheduledTransactionsWindowTest, TheSheetRecordsAndItsEditOpensAWindowThatTakesTyping) {
    openTwo();
    document->showUpcomingTransactions();
    auto* sheet = shown<FKUpcomingTransactionsSheet>();
    ASSERT_NE(sheet, nullptr);
    QAbstractItemModelTester tester(sheet->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Rent began 70 days ago and repeats monthly. Two months are at most 62 days and three at
    // least 89, so three occurrences are due by today.
    int overdue = sheet->table()->model()->rowCount();
    EXPECT_GE(overdue, 3) << "one row for each month since";
    EXPECT_EQ(sheet->table()->model()->index(0, FKUpcomingListModel::kPayee).data().toString(), "Rent");
    auto* record = child<QPushButton>(sheet, "recordButton");
    // Becoming the active window reloads the list; the selection stays.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->isActiveWindow(); }));
    ASSERT_EQ(sheet->table()->selectionModel()->selectedRows().size(), 1) << "the first due comes selected";
    EXPECT_EQ(sheet->table()->selectionModel()->selectedRows().front().row(), 0);
    EXPECT_TRUE(record->isEnabled());
    EXPECT_TRUE(child<QPushButton>(sheet, "editButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(sheet, "recordAllButton")->isEnabled());

    record->click();
    // Recording settles one occurrence, not the series: one row goes, and the next Rent moves up
    // to row 0.
    EXPECT_EQ(sheet->table()->model()->rowCount(), overdue - 1);

    clickRow(sheet->table(), 0);
    child<QPushButton>(sheet, "editButton")->click();
    FKScheduledTransactionsWindow& window = document->scheduledTransactionsWindow();
    // The sheet is still open at this point, so the window has to become active beside it and
    // accept typing.
    ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow(); }));
    EXPECT_EQ(child<QComboBox>(&window, "payee")->currentText(), "Rent");
    QTest::keyClicks(child<QLineEdit>(&window, "memo"), "edited");
    child<QPushButton>(&window, "applyButton")->click();
    // After one recording Rent's next date is still in the past and ahead of Gym's, so it remains
    // the first schedule.
    auto rent = S::scheduledTransactions().front();
    EXPECT_EQ(rent->transaction()->memo(), "edited");
    sheet->reject();
}

namespace {
// Starts the application on a database that already holds one schedule, because the prompt belongs
// to opening and cannot be tested on a document that is open.
class ScheduledPromptTest : public SessionFixture {
protected:
    PVApplication& startWith(int daysAgo) {
        std::filesystem::create_directories(dataFolder());
        {
            // The inner block destroys this database object before start() runs. addSchedule looks
            // up Checking, so a newly made database has to contain that account.
            FKDocumentDatabase made(standalonePath());
            addSchedule("Rent", daysAgo);
        }
        return start();
    }
};
} // namespace

TEST_F(ScheduledPromptTest, OpeningWithSomethingDueAsksAndViewShowsTheSheet) {
    startWith(40);
    QMessageBox* prompt = modal();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->objectName(), "scheduledTransactionsDue");
    EXPECT_EQ(prompt->text(),
              "There are one or more scheduled transactions to review. Would you like to view them now?");
    EXPECT_EQ(prompt->defaultButton()->text(), "View");
    prompt->defaultButton()->click();
    auto* sheet = modal<FKUpcomingTransactionsSheet>();
    ASSERT_NE(sheet, nullptr);
    // From a start 40 days ago, the first occurrence and the one a month later are both due, which
    // makes two rows.
    EXPECT_GE(sheet->table()->model()->rowCount(), 2);
    sheet->reject();
}

TEST_F(ScheduledPromptTest, OpeningWithNothingDueAsksNothing) {
    startWith(-3);
    // Shows that the database really was opened; otherwise a failed start would also pass as
    // having no prompt.
    ASSERT_EQ(openPath(), standalonePath());
    // Gives a prompt that is still waiting in the event queue the chance to appear before its
    // absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
