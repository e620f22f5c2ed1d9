/*
 * Drives the transaction, splits, calculator and transfer sheets through their widgets and checks
 * the outcome in the database file by SQL. SetUp() opens a document with a memorised payee and
 * selects Checking; a test then opens a sheet from the document, fills it, presses a button and
 * reads rows(). Values are often set by code, so signals that Qt sends for a user's action are
 * emitted by hand. The splits and calculator sheets hand their result to the editor that opened
 * them, and the tests look for it in the file after the editor's own OK.
 */
#include "DocumentSheets.h"
#include "FKCurrencyCalculatorSheet.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentWindow.h"
#include "FKImportController.h"
#include "FKRegisterView.h"
#include "FKSplitsSheet.h"
#include "FKSplitsTableModel.h"
#include "FKTransferSheet.h"
#include "PVCompletingComboBox.h"
#include "PVEditOneTransactionSheet.h"
#include "PVTextField.h"
#include "SqlFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {
// Finds a widget by its object name and type, and gives null when either does not match. Most
// callers use the result unchecked, so renaming a widget in a sheet means changing the name here
// too.
template <class W> W* child(QWidget* sheet, const char* name) {
    return sheet->findChild<W*>(name);
}
// A database whose payee "Albert" memorised a withdrawal of 12.00 for Food.
class TransactionEditorsTest : public DocumentSheets {
protected:
    void SetUp() override {
        open([] {
            auto checking = FKDAccount::findFirstByName("Checking");
            auto model = checking->createTransaction();
            model->setPayeeName("Albert");
            model->setType(FKDTransactionType::withdrawal());
            model->setAmount(12.0);
            model->setCategory(FKDCategory::findOrCreateByFullName("Food"));
            FKDPayee::findOrCreateByName("Albert", true)->memorize(model);
            // The transaction served as the pattern to memorise. It is discarded so that tests
            // which count rows of kind 0 start from none.
            model->discardNew();
        });
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
    }
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }
    // Null when the editor did not come up, so callers check it before use.
    PVEditOneTransactionSheet* newTransaction() {
        document->newTransaction();
        return shown<PVEditOneTransactionSheet>();
    }
    std::string fileBytes() const { return ScratchFolder::readFile(path); }
    // A new transaction of the amount, its splits sheet open.
    FKSplitsSheet* splitsOfNew(const char* amount) {
        PVEditOneTransactionSheet* sheet = newTransaction();
        if (!sheet) return nullptr;
        // The amount goes in before the click, since the splits sheet takes its total from it:
        // "30.00" appears there as "$ 30.00" in the first row.
        child<PVTextField>(sheet, "amount")->setText(amount);
        child<QPushButton>(sheet, "splitButton")->click();
        return shown<FKSplitsSheet>();
    }
    // Opens the cell's editor, types into it and ends the editing with Return; true once the editor is
    // gone, as Qt deletes it.
    static bool typeIntoCell(QTableView* table, int row, int column, const char* text) {
        QModelIndex cell = table->model()->index(row, column);
        table->setCurrentIndex(cell);
        table->edit(cell);
        // The QPointer turns null when the editor is destroyed, which is what the wait below looks
        // for. A cell edited with another kind of widget gives false here.
        QPointer<PVCompletingComboBox> editor = table->viewport()->findChild<PVCompletingComboBox*>();
        if (!editor) return false;
        editor->lineEdit()->setText(text);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        return processEventsUntil([&] { return editor.isNull(); });
    }
    // A QIF file for Checking that brings the category.
    void importCategory(const std::string& category) {
        // The account block names Checking, so the entry belongs to the account the tests use; the
        // L line carries the category.
        std::string file =
            folder.write("new.qif", "!Account\nNChecking\nTBank\n^\n!Type:Bank\nD3/7/2009\nT-12.50\n"
                                    "PShop\nL" +
                                        category + "\n^\n");
        FKImportController import(*document);
        FKImportResult result = import.importPrepared(import.prepareQif(file, FKFileFormats()));
        // The ASSERT macros need a function that returns void, so this helper reports failures
        // itself instead of returning a result.
        ASSERT_EQ(result.code, 0);
        ASSERT_NE(FKDCategory::findFirstByName(category), nullptr);
    }
};

TEST_F(TransactionEditorsTest, APayeeTypedCompletesFillsFromMemoryAndOkStoresTheRow) {
    PVEditOneTransactionSheet* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    // Lower case on purpose: "al" has to find "Albert" and take over its spelling.
    QTest::keyClicks(sheet->payee()->lineEdit(), "al");
    EXPECT_EQ(sheet->payee()->currentText(), "Albert") << "in its stored spelling";
    // The focus does not leave the field in this test, so the signal that makes the sheet fill in
    // the memorised values is sent by hand.
    emit sheet->payee()->lineEdit()->editingFinished();
    EXPECT_EQ(sheet->category()->currentText(), "Food");
    EXPECT_EQ(child<QComboBox>(sheet, "type")->currentText(), "Withdrawal");
    EXPECT_EQ(child<PVTextField>(sheet, "amount")->amount(), 12.0);
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(rows("SELECT payee_name, amount FROM transactions WHERE kind = 0 AND deleted = 0"),
              std::vector<std::string>{"Albert|12.0"});
}

// Each of these was once stored as 0.00 or as another amount without a word.
TEST_F(TransactionEditorsTest, OkRefusesAnAmountThatIsNoAmountOrBeyondTheRange) {
    // In turn: an exponent, too many digits, misplaced grouping, a word that number parsers
    // accept, digits of another script, 14 digits before the separator where 13 are allowed, and
    // nothing at all.
    const char* const texts[] = {"1e30",         "123456789012345678901234", "1,2,3", "inf",
                                 "\u0661\u0662", "99999999999999.99",        ""};
    for (const char* text : texts) {
        PVEditOneTransactionSheet* sheet = newTransaction();
        ASSERT_NE(sheet, nullptr);
        auto* amount = child<PVTextField>(sheet, "amount");
        amount->setText(text);
        // Ending the edit gives the field its chance to reformat the text; a rejected text must
        // come through unchanged.
        emit amount->editingFinished();
        expectRefusal(sheet, "The field \u201cAmount\u201d does not hold an amount. Enter a number with at "
                             "most 13 digits before the decimal separator and 2 after it.");
        EXPECT_EQ(amount->text(), text) << "what was typed stays to be corrected";
        // The refused editor is still open and has to go before the next round asks for a new one.
        press(sheet, QDialogButtonBox::Cancel);
    }
    // None of the refused texts may have left a row behind, not even one of 0.00.
    EXPECT_EQ(rows("SELECT count(*) FROM transactions WHERE kind = 0"), std::vector<std::string>{"0"});
    PVEditOneTransactionSheet* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    // The largest amount allowed: 13 digits before the separator and 2 after it, with grouping in
    // threes accepted and dropped when it is stored.
    child<PVTextField>(sheet, "amount")->setText("9,999,999,999,999.99");
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(rows("SELECT amount FROM transactions WHERE kind = 0"),
              std::vector<std::string>{"9999999999999.99"});
}

TEST_F(TransactionEditorsTest, AChangeOfTypeKeepsAPayeeStillBeingTyped) {
    PVEditOneTransactionSheet* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    // No editingFinished follows, so the payee is still in the middle of being edited when the
    // type changes.
    sheet->payee()->lineEdit()->setText("Bob");
    QComboBox* type = child<QComboBox>(sheet, "type");
    type->setCurrentIndex(type->findText("Deposit"));
    EXPECT_EQ(sheet->payee()->currentText(), "Bob");
    press(sheet, QDialogButtonBox::Ok);
    // The inner join returns the row only if its type_id points to an existing type, so the result
    // checks the stored reference and not just the text in the sheet.
    EXPECT_EQ(
        rows("SELECT t.payee_name, y.name FROM transactions t JOIN transaction_types y ON y.identifier = "
             "t.type_id WHERE t.kind = 0"),
        std::vector<std::string>{"Bob|Deposit"});
}

TEST_F(TransactionEditorsTest, CancelLeavesTheFileAsItWas) {
    // Read before the editor opens, so that anything written by opening it, filling it or
    // accepting the splits would show.
    std::string before = fileBytes();
    PVEditOneTransactionSheet* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->payee()->lineEdit(), "Albert");
    emit sheet->payee()->lineEdit()->editingFinished();
    child<QPushButton>(sheet, "splitButton")->click();
    FKSplitsSheet* splits = shown<FKSplitsSheet>();
    ASSERT_NE(splits, nullptr);
    // OK here accepts the splits into the editor, not into the file; the Cancel that follows must
    // drop them too.
    press(splits, QDialogButtonBox::Ok);
    ASSERT_EQ(shown<PVEditOneTransactionSheet>(), sheet) << "the editor comes back";
    EXPECT_EQ(sheet->category()->currentText(), "-SPLIT-");
    // With splits in place, category and class belong to the split rows, so the editor's own
    // fields are locked.
    EXPECT_FALSE(sheet->category()->isEnabled());
    EXPECT_FALSE(sheet->transactionClass()->isEnabled());
    press(sheet, QDialogButtonBox::Cancel);
    EXPECT_FALSE(sheet->isVisible());
    // Comparing bytes is stricter than comparing rows: a write that was later undone could still
    // change the file.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(TransactionEditorsTest, TheSplitsSheetShowsTheRowsAndTheirRemainder) {
    FKSplitsSheet* splits = splitsOfNew("30.00");
    ASSERT_NE(splits, nullptr);
    QAbstractItemModel* model = splits->table()->model();
    // The sheet offers ten rows from the start, filled or not.
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_EQ(model->index(0, 1).data().toString(), "$ 30.00");
    // 20 of the 30.00 leaves 10.00. Naming a category in row 1 gives that row the rest, so nothing
    // remains to be assigned.
    model->setData(model->index(0, 1), "20", Qt::EditRole);
    model->setData(model->index(1, 3), "Food", Qt::EditRole);
    EXPECT_EQ(model->index(1, 1).data().toString(), "$ 10.00") << "the remainder";
    EXPECT_EQ(child<QLabel>(splits, "remainder")->text(), "$ 0.00");
    press(splits, QDialogButtonBox::Ok);
    // The split rows reach the table with this second OK.
    press(shown<PVEditOneTransactionSheet>(), QDialogButtonBox::Ok);
    // Two of the ten rows were filled, and only those are stored, numbered from 0.
    EXPECT_EQ(rows("SELECT split_index, amount FROM splits WHERE deleted = 0 ORDER BY split_index"),
              (std::vector<std::string>{"0|20.0", "1|10.0"}));
}

TEST_F(TransactionEditorsTest, ASplitAmountThatIsNoAmountIsRefusedWithAMessage) {
    FKSplitsSheet* splits = splitsOfNew("30.00");
    ASSERT_NE(splits, nullptr);
    QAbstractItemModel* model = splits->table()->model();
    for (const char* text : {"1e30", "99999999999999.99", "1,2,3"}) {
        // setData() returns false while its alert is still open, so the alert is fetched and
        // answered afterwards. It must be gone before the next text is tried.
        EXPECT_FALSE(model->setData(model->index(0, 1), text, Qt::EditRole)) << text;
        QMessageBox* alert = shown<QMessageBox>();
        ASSERT_NE(alert, nullptr) << text;
        EXPECT_EQ(alert->text(),
                  "The field \u201cAmount\u201d does not hold an amount. Enter a number with at "
                  "most 13 digits before the decimal separator and 2 after it.");
        answer("OK");
        // A refused text leaves the former value in the cell: the whole 30.00.
        EXPECT_EQ(model->index(0, 1).data().toString(), "$ 30.00") << text;
    }
    press(splits, QDialogButtonBox::Cancel);
    press(shown<PVEditOneTransactionSheet>(), QDialogButtonBox::Cancel);
}

TEST_F(TransactionEditorsTest, TheSplitsSheetShowsAmountsInTheAccountsCurrency) {
    auto checking = FKDAccount::findFirstByName("Checking");
    for (const auto& currency : FKDCurrency::currencies())
        if (currency->symbol() == "€") checking->setCurrency(currency);
    // Saved before the editor opens, so that the sheets find the account with its new currency.
    checking->save();
    FKSplitsSheet* splits = splitsOfNew("30.00");
    ASSERT_NE(splits, nullptr);
    // The symbol changes and the number does not: 30.00 is taken as an amount in the account's
    // currency, without conversion.
    EXPECT_EQ(splits->table()->model()->index(0, 1).data().toString(), "€ 30.00");
    EXPECT_EQ(child<QLabel>(splits, "transactionTotal")->text(), "€ 30.00");
    press(splits, QDialogButtonBox::Cancel);
    press(shown<PVEditOneTransactionSheet>(), QDialogButtonBox::Cancel);
}

TEST_F(TransactionEditorsTest, TheCalculatorConvertsIntoTheEditorsAmount) {
    PVEditOneTransactionSheet* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    child<PVTextField>(sheet, "amount")->setText("20.00");
    child<QToolButton>(sheet, "currencyCalculator")->click();
    auto* calculator = shown<FKCurrencyCalculatorSheet>();
    ASSERT_NE(calculator, nullptr);
    QComboBox* currency = child<QComboBox>(calculator, "currency");
    EXPECT_EQ(currency->currentText(), "$");
    // The calculator starts on the account's own currency, where there is no rate to enter.
    EXPECT_FALSE(child<QLineEdit>(calculator, "conversion")->isEnabled());
    int euro = currency->findText("€");
    currency->setCurrentIndex(euro);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user.
    emit currency->activated(euro);
    EXPECT_EQ(child<QLineEdit>(calculator, "conversion")->text(), "1.0870");
    // 20.00 * 1.0870 = 21.74.
    EXPECT_EQ(child<QLabel>(calculator, "calculatedAmount")->text(), "$ 21.74");
    press(calculator, QDialogButtonBox::Ok);
    ASSERT_EQ(shown<PVEditOneTransactionSheet>(), sheet);
    EXPECT_EQ(child<PVTextField>(sheet, "amount")->amount(), 21.74);
    press(sheet, QDialogButtonBox::Ok);
    // The row keeps both sides of the conversion: 21.74 in the account's currency as the amount,
    // 20.0 as the base amount, and the euro as the currency it was entered in.
    EXPECT_EQ(rows("SELECT t.amount, t.base_amount, c.symbol FROM transactions t JOIN currencies c ON "
                   "c.identifier = t.original_currency_id WHERE t.kind = 0"),
              std::vector<std::string>{"21.74|20.0|€"});
}

TEST_F(TransactionEditorsTest, FromTheMenuTheCalculatorStartsOnTheBaseCurrency) {
    // Opened without an editor, so there is no amount to start from and none to hand back.
    document->calculateCurrency();
    auto* calculator = shown<FKCurrencyCalculatorSheet>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(child<QComboBox>(calculator, "currency")->currentText(), "$");
    EXPECT_EQ(child<QLineEdit>(calculator, "conversion")->text(), "1.0000");
    press(calculator, QDialogButtonBox::Cancel);
    EXPECT_FALSE(calculator->isVisible());
}

TEST_F(TransactionEditorsTest, TheTransferSheetMovesMoneyAndRefusesNothingToMove) {
    document->transfer();
    auto* sheet = shown<FKTransferSheet>();
    ASSERT_NE(sheet, nullptr);
    auto* from = child<QComboBox>(sheet, "fromAccount");
    auto* to = child<QComboBox>(sheet, "toAccount");
    EXPECT_EQ(from->currentText(), "Checking");
    EXPECT_EQ(to->currentText(), "Savings");
    // findText() gives -1 for a missing entry: the account the money leaves is not offered as its
    // destination.
    EXPECT_EQ(to->findText("Checking"), -1);
    from->setCurrentIndex(from->findText("Savings"));
    // The destination list is rebuilt on activated(), which a change made by code does not send.
    // Choosing Savings as the source removes it from the other list and leaves Checking there.
    emit from->activated(from->currentIndex());
    EXPECT_EQ(to->findText("Savings"), -1);
    EXPECT_EQ(to->currentText(), "Checking");
    from->setCurrentIndex(from->findText("Checking"));
    emit from->activated(from->currentIndex());
    EXPECT_EQ(to->currentText(), "Savings");
    // No amount has been entered yet, so this OK has to be refused and the sheet has to stay open
    // with its choices.
    press(sheet, QDialogButtonBox::Ok);
    QMessageBox* alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "The amount of a transfer must be greater than zero.");
    answer("OK");
    EXPECT_TRUE(sheet->isVisible());
    child<PVTextField>(sheet, "amount")->setText("25.00");
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->isVisible());
    // A transfer is stored as two rows, one in each account. Both carry 25.0, so the sign of the
    // amount does not tell the direction.
    EXPECT_EQ(
        rows("SELECT a.name, t.amount FROM transactions t JOIN accounts a ON a.identifier = t.account_id "
             "WHERE t.kind = 0 ORDER BY a.name"),
        (std::vector<std::string>{"Checking|25.0", "Savings|25.0"}));
}
// The class and category cells' editors go when their editing ends; the lists they completed from go on
// changing (a category typed in the editor, one an import brings) and must not reach them.
TEST_F(TransactionEditorsTest, ACellsEditorThatWentIsNotReachedByLaterChangesOfItsList) {
    // The column number goes into the names made below, so the second round brings new names again
    // and its questions come up as in the first.
    for (int column : {FKSplitsTableModel::kClass, FKSplitsTableModel::kCategory}) {
        FKSplitsSheet* splits = splitsOfNew("30.00");
        ASSERT_NE(splits, nullptr);
        // True means that the editor has been deleted, not just hidden. The changes that follow
        // therefore happen after its end, which is the case under test.
        ASSERT_TRUE(typeIntoCell(splits->table(), 1, column, "Food")) << column;
        press(splits, QDialogButtonBox::Ok);
        PVEditOneTransactionSheet* sheet = shown<PVEditOneTransactionSheet>();
        ASSERT_NE(sheet, nullptr);
        // These splits are not needed further; the sheet is closed so that the next editor can
        // open.
        press(sheet, QDialogButtonBox::Cancel);

        sheet = newTransaction();
        ASSERT_NE(sheet, nullptr);
        // Payee, category and class are all new names, and two answers are enough to let the sheet
        // close.
        sheet->payee()->setEditText(QString("Baker %1").arg(column));
        sheet->category()->setEditText(QString("Bread %1").arg(column));
        sheet->transactionClass()->setEditText(QString("Home %1").arg(column));
        press(sheet, QDialogButtonBox::Ok);
        answer("Create");
        answer("Create");
        ASSERT_FALSE(sheet->isVisible());
        // The same list changes by a second route, this time from an import with no sheet open.
        importCategory("Imported " + std::to_string(column));

        splits = splitsOfNew("5.00");
        ASSERT_NE(splits, nullptr);
        QTableView* table = splits->table();
        // Another row than the first time, to get a fresh editor built on the list as it is now.
        table->edit(table->model()->index(2, column));
        auto* editor = table->viewport()->findChild<PVCompletingComboBox*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_GE(editor->findText(column == FKSplitsTableModel::kClass ? QString("Home %1").arg(column)
                                                                        : QString("Bread %1").arg(column)),
                  0)
            << "the next editor lists what was made";
        press(splits, QDialogButtonBox::Cancel);
        press(shown<PVEditOneTransactionSheet>(), QDialogButtonBox::Cancel);
    }
}
// A value refused or questioned stays in its field, selected, once the alert is answered.
TEST_F(TransactionEditorsTest, ATypoBecomesNoCategoryAndNoCheckNumberWithoutAWord) {
    PVEditOneTransactionSheet* sheet = newTransaction();
    ASSERT_NE(sheet, nullptr);
    // A valid amount, so that the refusals below can come only from the category and the check
    // number.
    child<PVTextField>(sheet, "amount")->setText("14.50");
    sheet->category()->setEditText("1450.00");
    expectRefusal(sheet, "Create the category \"1450.00\"?"); // answered as Cancel
    EXPECT_EQ(sheet->category()->lineEdit()->selectedText(), "1450.00");
    EXPECT_TRUE(rows("SELECT name FROM categories WHERE name = '1450.00'").empty());

    // With a known category the question is settled, and the check number is the one field left to
    // be refused.
    sheet->category()->setEditText("Food");
    QComboBox* type = child<QComboBox>(sheet, "type");
    type->setCurrentIndex(type->findText("Check"));
    auto* number = child<QLineEdit>(sheet, "checkNumber");
    number->setText("58.10");
    expectRefusal(sheet, "The check number \"58.10\" is not valid: a check number has digits only.");
    EXPECT_EQ(number->text(), "58.10") << "not read as 5810";
    EXPECT_EQ(number->selectedText(), "58.10");

    // An empty number is allowed for a check, unlike one with other characters than digits.
    number->clear();
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->isVisible());
    // The empty text before the bar is the stored check number: no number is kept, neither 5810
    // nor 0.
    EXPECT_EQ(rows("SELECT t.specific, c.name FROM transactions t JOIN categories c ON c.identifier = "
                   "t.category_id WHERE t.kind = 0"),
              std::vector<std::string>{"|Food"});
    QAbstractItemModel* model = window().transactionsTable()->model();
    // The column is looked up by its heading, so the test does not depend on the order of the
    // register's columns; -1 means that the heading was not found.
    int typeColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == "Type") typeColumn = column;
    ASSERT_GE(typeColumn, 0);
    EXPECT_EQ(model->index(0, typeColumn).data().toString(), "Check") << "a check without a number";
}
// The category, the row's last cell, gives the row the remainder; Tab goes back to that amount.
TEST_F(TransactionEditorsTest, TabFromASplitsCategoryGoesToItsRowsAmount) {
    FKSplitsSheet* splits = splitsOfNew("30.00");
    ASSERT_NE(splits, nullptr);
    QTableView* table = splits->table();
    // Leaves 10.00 of the 30.00 for row 1 to take over.
    table->model()->setData(table->model()->index(0, FKSplitsTableModel::kAmount), "20", Qt::EditRole);
    QModelIndex category = table->model()->index(1, FKSplitsTableModel::kCategory);
    table->setCurrentIndex(category);
    table->edit(category);
    auto* editor = table->viewport()->findChild<PVCompletingComboBox*>();
    ASSERT_NE(editor, nullptr);
    editor->lineEdit()->setText("Food");
    // Tab has to do two things here: commit "Food", which gives the row its 10.00, and then move
    // the current cell back to the amount of the same row instead of on to the next row.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(table->currentIndex(), table->model()->index(1, FKSplitsTableModel::kAmount));
    EXPECT_EQ(table->model()->index(1, FKSplitsTableModel::kAmount).data().toString(), "$ 10.00");
    EXPECT_EQ(table->model()->index(1, FKSplitsTableModel::kCategory).data().toString(), "Food");
    press(splits, QDialogButtonBox::Cancel);
    press(shown<PVEditOneTransactionSheet>(), QDialogButtonBox::Cancel);
}
} // namespace
