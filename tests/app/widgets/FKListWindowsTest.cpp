/*
 * Opens the list windows of a real document in a scratch folder and works them as a user would,
 * through buttons, the base currency popup and cell edits. Changes are then checked both in the
 * window and in the records behind it, down to an account's balance. Refusals and questions come
 * up as message boxes that don't block the caller, so a test triggers one, fetches it as the
 * active modal widget, checks its words and clicks an answer. The expected rows and symbols are
 * those a new document comes with.
 */
#include "FKListWindows.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKListWindow.h"
#include "PVEditCurrenciesWindow.h"
#include "PVIconsWindow.h"
#include "ScratchFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
class FKListWindowsTest : public ::testing::Test {
protected:
    // Null both when nothing modal is up and when the modal widget is not a message box, so
    // callers assert on it before use.
    QMessageBox* alert() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

    // The order matters: the document's file lies in the folder, and the windows are built from
    // the document and the icons. Destruction runs the other way, so the windows go first and the
    // folder last.
    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
    PVIconsWindow _icons;
    FKListWindows _windows{_document, _icons, nullptr};
};

TEST_F(FKListWindowsTest, EachListWindowShowsItsRecordsParentless) {
    // An initializer list needs one common pointer type, hence the cast of the currencies window
    // to its base class.
    for (FKListWindow* window :
         {&_windows.showClasses(), static_cast<FKListWindow*>(&_windows.showCurrencies()),
          &_windows.showTransactionTypes()}) {
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_GT(window->model()->rowCount(), 1) << window->objectName().toStdString();
    }
    // Ties the rows to the document's own records, so a list that shows only part of them fails
    // too.
    EXPECT_EQ(_windows.showClasses().model()->rowCount(), static_cast<int>(_document.classes().size()));
}

TEST_F(FKListWindowsTest, TheBasePopupCancelledShowsTheOldBaseAgain) {
    PVEditCurrenciesWindow& window = _windows.showCurrencies();
    QComboBox* base = window.basePopup();
    EXPECT_EQ(base->currentText(), "$");
    EXPECT_EQ(base->count(), static_cast<int>(FKDCurrency::currencies().size()));
    int pound = base->findText("£");
    ASSERT_GE(pound, 0);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user.
    // The signal is therefore emitted by hand, after the popup already shows the pound, as it
    // would after a real choice.
    base->setCurrentIndex(pound);
    emit base->activated(pound);
    QMessageBox* question = alert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_EQ(question->parentWidget(), &window);
    // The default button turns the change down. Both the popup's text and the stored base must be
    // the dollar afterwards, since the popup had already moved on to the pound.
    question->defaultButton()->click();
    EXPECT_EQ(base->currentText(), "$");
    EXPECT_EQ(FKDCurrency::baseCurrency()->symbol(), "$");
}

// The flags stand beside the name: the built-in types show theirs and refuse a change; a type of the
// user's made a withdrawal turns its 25.00, counted up before, into 25.00 down.
TEST_F(FKListWindowsTest, ATypeMadeAWithdrawalInTheWindowLowersTheBalance) {
    FKListWindow& window = _windows.showTransactionTypes();
    FKListTableModel* model = window.model();
    // Looks the row up by name on each call, so no index is kept across an edit that may move
    // rows. An unknown name gives an invalid index, whose data is empty and so fails the
    // comparisons.
    auto cell = [&](const QString& name, int column) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data() == name) return model->index(row, column);
        return QModelIndex();
    };
    // Column numbers in the model; the header checks below pin them to their titles.
    const int withdrawal = 1, checkNumber = 2;
    EXPECT_EQ(model->headerData(withdrawal, Qt::Horizontal).toString(), "Withdrawal");
    EXPECT_EQ(model->headerData(checkNumber, Qt::Horizontal).toString(), "Check Number");
    const struct {
        QString name;
        Qt::CheckState withdrawal, checkNumber;
    } builtIn[] = {{"Check", Qt::Checked, Qt::Checked},
                   {"Withdrawal", Qt::Checked, Qt::Unchecked},
                   {"Deposit", Qt::Unchecked, Qt::Unchecked}};
    for (const auto& type : builtIn) {
        SCOPED_TRACE(type.name.toStdString());
        EXPECT_EQ(cell(type.name, withdrawal).data(Qt::CheckStateRole), type.withdrawal);
        EXPECT_EQ(cell(type.name, checkNumber).data(Qt::CheckStateRole), type.checkNumber);
    }
    // The result is not looked at: the refusal shows as an alert, and the type's own flag is
    // checked once that is answered.
    model->setData(cell("Deposit", withdrawal), Qt::Checked, Qt::CheckStateRole);
    QMessageBox* refusal = alert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text(), "You can not edit the built-in transaction types.");
    refusal->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(FKDTransactionType::deposit()->debitType());

    window.findChildren<QPushButton*>().at(0)->click();
    // Ends any cell edit before the new type is looked up under the name it was given.
    window.stopEditing();
    auto mine = FKDTransactionType::findFirstByName("Unnamed Transaction Type");
    ASSERT_NE(mine, nullptr);
    auto checking = FKDAccount::findFirstByName("Checking");
    // Balances are compared with this value, so the test does not depend on what the account
    // already holds.
    double before = checking->balance();
    auto payment = FKDTransaction::createTransaction(checking);
    payment->setType(mine);
    payment->setAmount(25.0);
    payment->save();
    // The new type has no withdrawal flag yet, so the amount counts upwards: a balance of 100.00
    // would become 125.00.
    EXPECT_DOUBLE_EQ(checking->balance(), before + 25.0);
    ASSERT_TRUE(
        model->setData(cell("Unnamed Transaction Type", withdrawal), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(cell("Unnamed Transaction Type", withdrawal).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_TRUE(mine->debitType());
    // The flag is also kept as a bit in byte 6 of the type's uid. Masking leaves the other bits of
    // that byte out of the check.
    EXPECT_EQ(mine->uid()[6] & FKDTransactionType::kDebitFlag, FKDTransactionType::kDebitFlag);
    // The payment is not touched again, yet the balance drops by 50.00 in all: the 25.00 added is
    // taken back and another 25.00 comes off. From 100.00 that is 125.00, then 75.00.
    EXPECT_DOUBLE_EQ(checking->balance(), before - 25.0);
}

TEST_F(FKListWindowsTest, NoFreeCurrencyNumberIsToldOnTheWindow) {
    auto database = _document.database();
    // Uses up the ids from 43 to the maximum, both included, with rows such as symbol c43 and id
    // 43. They are written in plain SQL, before the window is opened.
    for (int id = 43; id <= FKDCurrency::sMaxCurrencyId; ++id)
        database
            ->createStatement("INSERT INTO currencies (symbol, currency_id, conversion, deleted) VALUES ('c" +
                              std::to_string(id) + "', " + std::to_string(id) + ", 1.0, 0)")
            ->execute();
    PVEditCurrenciesWindow& window = _windows.showCurrencies();
    window.findChildren<QPushButton*>().at(0)->click();
    QMessageBox* refusal = alert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text(), "Cannot Add Currency");
    EXPECT_EQ(refusal->informativeText(),
              "Cannot add a new currency because the maximum number of currencies has been reached.");
    EXPECT_EQ(refusal->parentWidget(), &window);
    refusal->button(QMessageBox::Ok)->click();
}
// A refused cell value is not thrown away: once the alert is answered, the cell is edited again with the
// text typed, selected.
TEST_F(FKListWindowsTest, ARefusedCellKeepsWhatWasTyped) {
    PVEditCurrenciesWindow& window = _windows.showCurrencies();
    QAbstractItemModel* model = window.model();
    int euro = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == "€") euro = row;
    ASSERT_GE(euro, 0);
    // The dollar already belongs to another currency, so the model must turn this down and raise
    // the alert.
    model->setData(model->index(euro, 0), "$");
    QMessageBox* refusal = alert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text(), "A currency with that symbol already exists.");
    refusal->button(QMessageBox::Ok)->click();
    // For a cell being edited, indexWidget returns the open editor; null would mean that editing
    // was not resumed.
    auto* editor = qobject_cast<QLineEdit*>(window.table()->indexWidget(model->index(euro, 0)));
    ASSERT_NE(editor, nullptr) << "the cell is edited again";
    EXPECT_EQ(editor->text(), "$");
    EXPECT_EQ(editor->selectedText(), "$");
    // The editor holds the refused text while the model still gives the old symbol, so the two
    // must be read separately.
    EXPECT_EQ(model->index(euro, 0).data().toString(), "€") << "nothing stored";
}
} // namespace
