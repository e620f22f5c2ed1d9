/*
 * Drives the reconciliation of an account through the real document window: choosing the tab
 * brings up a statement sheet, its balances start the reconciliation, and ticks in the list move
 * the difference towards zero. "Done" then either congratulates or offers an adjustment, and the
 * window returns to the register. The fixture's helpers follow that order, so
 * startReconciliation() must come before tick() or click(). Some results arrive through the event
 * loop, and for these the tests wait with processEventsUntil(). The last tests cover a document
 * without accounts and the list model on its own.
 */
#include "PVReconciliationPage.h"
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentWindow.h"
#include "FKMainWindowModels.h"
#include "FKPrintingView.h"
#include "FKReconciliationModel.h"
#include "FKRegisterTableModel.h"
#include "FKTransactionEditors.h"
#include "FKTransactionMenu.h"
#include "HouseholdDocument.h"
#include "PVEditOneTransactionSheet.h"
#include "PVReconciliationController.h"
#include "PVStatementSheet.h"
#include "PdfText.h"
#include "RVGeneralTableView.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// The account must exist, as the result of the lookup is used unchecked. The amount is given
// without a sign; the type decides whether it counts for or against the balance.
FKDTransaction::Pointer makeIn(const std::string& account, double amount, bool deposit) {
    auto transaction = FKDAccount::findFirstByName(account)->createTransaction();
    transaction->setType(deposit ? FKDTransactionType::deposit() : FKDTransactionType::withdrawal());
    transaction->setAmount(amount);
    transaction->setPayeeName(std::string(deposit ? "Salary" : "Grocer"));
    transaction->save();
    return transaction;
}

// Checking holds a deposit of 50 and a withdrawal of 20.
class PVReconciliationPageTest : public DocumentSheets {
protected:
    void SetUp() override {
        open([] {
            makeIn("Checking", 50.0, true);
            makeIn("Checking", 20.0, false);
        });
        // Comes after open(), because window() goes through the opened document.
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
    }
    // The cast is unchecked and relies on the document's content being an FKDocumentWindow.
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    PVReconciliationPage& page() { return *document->reconciliationPage(); }
    FKReconciliationModel& model() { return *page().model(); }
    // The reconciliation tab chosen and its statement sheet answered with these balances.
    void startReconciliation(const QString& beginning, const QString& ending) {
        // Choosing the tab is what makes the statement sheet appear, so the sheet can be looked up
        // only after this.
        window().tabs()->setCurrentIndex(FKDocumentWindow::kReconciliationPanel);
        auto* sheet = shown<PVStatementSheet>();
        // ASSERT macros need a function returning void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_NE(sheet, nullptr);
        sheet->findChild<QLineEdit*>("beginningBalance")->setText(beginning);
        sheet->findChild<QLineEdit*>("endingBalance")->setText(ending);
        press(sheet, QDialogButtonBox::Ok);
        ASSERT_FALSE(sheet->isVisible());
    }
    // Gives the first row with this payee, or -1 if there is none. Sorting or reloading moves
    // rows, so the tests ask again instead of keeping a number.
    int rowOf(const std::string& payee) {
        for (int row = 0; row < model().rowCount(); ++row)
            if (model().transactionAt(row)->payeeName() == payee) return row;
        return -1;
    }
    void tick(const std::string& payee) {
        // Goes through the model as a check box would; setData() returns false when a row refuses
        // the tick.
        ASSERT_TRUE(model().setData(model().index(rowOf(payee), FKReconciliationModel::kPendingReconcile),
                                    Qt::Checked, Qt::CheckStateRole));
    }
    QString display(const char* name) { return page().findChild<QLabel*>(name)->text(); }
    void click(const char* name) { page().findChild<QPushButton*>(name)->click(); }
};

TEST_F(PVReconciliationPageTest, TheStatementSheetTheTicksAndDoneReconcileChecking) {
    ASSERT_EQ(window().tabs()->count(), 4);
    startReconciliation("100.00", "150.00");
    EXPECT_EQ(window().activePanel(), FKDocumentWindow::kReconciliationPanel);
    ASSERT_EQ(model().rowCount(), 2);
    // The difference is the beginning balance plus the ticked amounts less the ending balance: 100
    // + 0 - 150 = -50. Ticking the deposit of 50 brings it to zero.
    EXPECT_EQ(display("differenceDisplay"), "$ -50.00");
    tick("Salary");
    EXPECT_EQ(display("beginningBalanceDisplay"), "$ 100.00");
    EXPECT_EQ(display("endingBalanceDisplay"), "$ 150.00");
    EXPECT_EQ(display("differenceDisplay"), "$ 0.00");

    // Sorting by a header keeps each tick on its transaction; a withdrawal shows signed and red.
    page().table()->sortByColumn(FKReconciliationModel::kAmount, Qt::AscendingOrder);
    int grocer = rowOf("Grocer");
    // In ascending order -20 comes before 50.
    EXPECT_EQ(grocer, 0);
    EXPECT_EQ(model().index(rowOf("Salary"), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model().index(grocer, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QModelIndex amount = model().index(grocer, FKReconciliationModel::kAmount);
    EXPECT_EQ(amount.data().toString(), "$ -20.00");
    EXPECT_EQ(amount.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));

    click("done");
    auto* congratulation = shown<QMessageBox>();
    ASSERT_NE(congratulation, nullptr);
    EXPECT_EQ(congratulation->text(), "Congratulations, your account has been reconciled.");
    congratulation->accept();
    // The return to the register need not have happened when accept() returns, so events are
    // processed until it has.
    ASSERT_TRUE(
        processEventsUntil([&] { return window().activePanel() == FKDocumentWindow::kRegisterPanel; }));
    EXPECT_EQ(window().tabs()->currentIndex(), FKDocumentWindow::kRegisterPanel);
    auto checking = FKDAccount::findFirstByName("Checking");
    // Only the ticked deposit is reconciled; the withdrawal stays open. The statement date is
    // cleared, which marks the reconciliation as finished.
    EXPECT_EQ(checking->reconciledTransactions().size(), 1u);
    EXPECT_FALSE(checking->currentStatementDate());
}

// Space ticks the selected rows, and again takes the ticks off, as the check boxes do.
TEST_F(PVReconciliationPageTest, SpaceTicksTheSelectedRows) {
    startReconciliation("100.00", "150.00");
    RVGeneralTableView* table = page().table();
    table->setFocus();
    table->selectRow(rowOf("Salary"));
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(model().index(rowOf("Salary"), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model().index(rowOf("Grocer"), 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(display("differenceDisplay"), "$ 0.00");
    // The selection is now mixed, Salary ticked and Grocer not. One Space must clear both;
    // toggling each row by itself would leave Grocer ticked.
    table->selectAll();
    QTest::keyClick(table, Qt::Key_Space);
    for (const char* payee : {"Salary", "Grocer"})
        EXPECT_EQ(model().index(rowOf(payee), 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << payee;
}

// From the keyboard alone: the list has the focus once the statement is entered, and the arrow keys go on
// from the row just ticked.
TEST_F(PVReconciliationPageTest, TheKeyboardTicksRowAfterRow) {
    // Both rows are needed to reach zero here: 100 + 50 - 20 - 130 = 0.
    startReconciliation("100.00", "130.00");
    RVGeneralTableView* table = page().table();
    // focusWidget() of the window is asked rather than hasFocus() of the table, since it answers
    // even when the window is not the active one.
    ASSERT_TRUE(processEventsUntil([&] { return table->window()->focusWidget() == table; }));
    EXPECT_EQ(table->currentIndex().row(), 0);
    auto ticked = [&](int row) {
        return model().index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    QTest::keyClick(table, Qt::Key_Space);
    // Lets whatever the tick has queued run before the next key, so that a reload that lost the
    // current row would show up below.
    QApplication::processEvents();
    EXPECT_TRUE(ticked(0));
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(ticked(0));
    EXPECT_TRUE(ticked(1));
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(display("differenceDisplay"), "$ 0.00");
}

TEST_F(PVReconciliationPageTest, CancelInTheSheetGoesBackToTheReportTab) {
    // Starts from the report tab so that going back to the previous tab can be told from falling
    // back to the register.
    window().tabs()->setCurrentIndex(FKDocumentWindow::kReportPanel);
    window().tabs()->setCurrentIndex(FKDocumentWindow::kReconciliationPanel);
    auto* sheet = shown<PVStatementSheet>();
    ASSERT_NE(sheet, nullptr);
    press(sheet, QDialogButtonBox::Cancel);
    EXPECT_EQ(window().activePanel(), FKDocumentWindow::kReportPanel);
    EXPECT_EQ(window().tabs()->currentIndex(), FKDocumentWindow::kReportPanel);
    EXPECT_FALSE(FKDAccount::findFirstByName("Checking")->currentStatementDate());
}

TEST_F(PVReconciliationPageTest, AnOffByDifferenceAnsweredYesMakesTheAdjustment) {
    startReconciliation("100.00", "125.00");
    click("done");
    auto* question = shown<QMessageBox>();
    ASSERT_NE(question, nullptr);
    // Nothing is ticked, so the difference is 100 - 125 = -25.
    EXPECT_EQ(question->text(), "Your account is off by $ -25.00. Do you want to create an adjustment to "
                                "resolve the discrepancy?");
    EXPECT_EQ(question->defaultButton()->text(), "Yes");
    answer("Yes");
    ASSERT_TRUE(
        processEventsUntil([&] { return window().activePanel() == FKDocumentWindow::kRegisterPanel; }));
    auto reconciled = FKDAccount::findFirstByName("Checking")->reconciledTransactions();
    ASSERT_EQ(reconciled.size(), 1u);
    EXPECT_EQ(reconciled[0]->payeeName(), "Reconcile Adjustment");
    // The adjustment has the opposite sign to the difference and closes the gap: 100 + 25 - 125 =
    // 0. It is the one reconciled transaction, as neither existing row was ticked.
    EXPECT_DOUBLE_EQ(reconciled[0]->realAmount(), 25.0);
}

TEST_F(PVReconciliationPageTest, AddThenCancelInTheEditorLeavesTheListAsItWas) {
    startReconciliation("0.00", "0.00");
    int rows = model().rowCount();
    click("add");
    auto* editor = shown<PVEditOneTransactionSheet>();
    ASSERT_NE(editor, nullptr);
    editor->reject();
    QElapsedTimer settled;
    settled.start();
    // The condition is only a delay: events run for 200 milliseconds, so that a late notification
    // could still add a row.
    processEventsUntil([&] { return settled.elapsed() > 200; }); // the notifications of the cancel
    EXPECT_EQ(model().rowCount(), rows);
    // Counted again after an explicit refresh, in case a leftover transaction had not yet reached
    // the list.
    page().refresh();
    EXPECT_EQ(model().rowCount(), rows);
}

TEST_F(PVReconciliationPageTest, AVoidRowHasNoCheckBoxToSet) {
    startReconciliation("0.00", "0.00");
    auto grocer = model().transactionAt(rowOf("Grocer"));
    grocer->setStatus(FKDTransaction::kStatusVoid);
    grocer->save(); // voided after the list was read
    // No events have been processed since the save, so the void transaction still has its row. In
    // that interval the row itself must refuse the tick; once events run, it leaves the list.
    QModelIndex check = model().index(rowOf("Grocer"), FKReconciliationModel::kPendingReconcile);
    EXPECT_FALSE(model().flags(check) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model().setData(check, Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(grocer->pendingReconcile());
    ASSERT_TRUE(processEventsUntil([&] { return rowOf("Grocer") < 0; })) << "the list follows the change";
}

TEST_F(PVReconciliationPageTest, TheRowMenuSetsTheCategoryByIdentifier) {
    startReconciliation("0.00", "0.00");
    page().table()->selectRow(rowOf("Grocer"));
    FKTransactionMenu* menu = page().rowMenu();
    menu->fill();
    auto groceries = FKDCategory::findOrCreateByFullName("Groceries");
    groceries->save();
    // The category was created after the first fill, so the menu is filled again to offer it.
    menu->fill();
    for (QAction* action : menu->submenu(FKTransactionMenu::kCategoriesMenu)->actions())
        if (action->data().toLongLong() == groceries->identifier()) action->trigger();
    EXPECT_EQ(model().transactionAt(rowOf("Grocer"))->category(), groceries);
}

// Paper shows the amounts as the table does, with their sign, and the ticks as marks.
TEST_F(PVReconciliationPageTest, ThePrintedListShowsTheSignedAmounts) {
    // A withdrawal of 50 gives the page a word "-50.00" of its own; "-20.00" would also be found
    // in the summary. The balance is 50 - 20 - 50 = -20.
    makeIn("Checking", 50.0, false);
    // This transaction was made after the document was opened, so the shared list is brought up to
    // date before the reconciliation starts.
    document->models().transactions().updateTransactions();
    startReconciliation("0.00", "0.00");
    tick("Salary");
    std::unique_ptr<FKPrintingView> view = document->printingView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLines().value(1), "Transactions: Unreconciled");
    EXPECT_EQ(view->summary(), "Balance: $ -20.00");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString file = QString::fromStdString(folder.file("reconciliation.pdf"));
    printer.setOutputFileName(file);
    ASSERT_TRUE(view->print(printer));
    auto words = PdfText::words(file);
    const PdfText::Word* header = PdfText::find(words, "Amount");
    const PdfText::Word* withdrawal = PdfText::find(words, "-50.00");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(withdrawal, nullptr);
    // Equal right edges of the heading and the amount show that the figure stands in its own
    // column and is right-aligned.
    EXPECT_NEAR(withdrawal->xMax, header->xMax, 2.0) << "in the amount column, right-aligned";
    EXPECT_NE(PdfText::find(words, "[X]"), nullptr);
    EXPECT_NE(PdfText::find(words, "Unreconciled"), nullptr);
}

class PVReconciliationWithoutAccountsTest : public DocumentSheets {};

TEST_F(PVReconciliationWithoutAccountsTest, TheTabStaysOnThePreviousOne) {
    open([] {
        // Every account goes, so there is nothing to reconcile when the tab is chosen.
        for (const auto& account : FKDAccount::accounts())
            account->deleteAccount();
    });
    auto& content = *static_cast<FKDocumentWindow*>(document->content());
    content.tabs()->setCurrentIndex(FKDocumentWindow::kReconciliationPanel);
    // The panel and the tab bar are checked separately, as the two have to agree after the refused
    // change.
    EXPECT_EQ(content.activePanel(), FKDocumentWindow::kRegisterPanel);
    EXPECT_EQ(content.tabs()->currentIndex(), FKDocumentWindow::kRegisterPanel);
    EXPECT_FALSE(document->reconciliationPage()->sheet()->isVisible());
}

TEST(FKReconciliationModelTest, PassesTheModelTesterOverAHousehold) {
    HouseholdDocument household(300);
    PVReconciliationPage page(*household.database, &household.preferences, nullptr, {});
    // Attached before the account is set, so the tester sees the model fill, sort and change its
    // ticks. In Fatal mode a broken model rule aborts the test program instead of failing one
    // check.
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(page.controller().setAccount(largestAccount(*household.database)));
    EXPECT_GT(page.model()->rowCount(), 0);
    for (int column = 0; column < FKReconciliationModel::kColumnCount; ++column)
        page.model()->sort(column, Qt::DescendingOrder);
    page.controller().checkAll();
    EXPECT_EQ(page.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}
} // namespace
