/*
 * Drives the purge, column and balance sheets of the register through the document's own commands
 * and checks what they leave behind. The fixture prepares Checking with one cleared deposit of
 * 80.0, and the expected amounts follow from it. Results are read from the widgets, from the
 * stored preferences and, for purge and balance, straight from the database with SQL.
 */
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentWindow.h"
#include "FKPreferencesCenter.h"
#include "FKRegisterColumns.h"
#include "FKRegisterView.h"
#include "PVAdjustBalanceSheet.h"
#include "PVPurgeTransactionsSheet.h"
#include "PVShowColumnsSheet.h"
#include "SqlFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

namespace {
class RegisterSheetsTest : public DocumentSheets {
protected:
    void SetUp() override {
        open([] {
            auto checking = FKDAccount::findFirstByName("Checking");
            auto transaction = checking->createTransaction();
            transaction->setType(FKDTransactionType::deposit());
            transaction->setAmount(80.0);
            transaction->setStatus(FKDTransaction::kStatusCleared);
            transaction->save();
        });
        // The tests below never name the account to the purge and balance sheets; this selection
        // is what makes them work on Checking.
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
    }
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    // Queries the file at path instead of the document's objects, so a change made in memory but
    // not stored fails the test. The columns of a row come back joined by a bar, as in "0|80.0".
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }
};

TEST_F(RegisterSheetsTest, PurgeAsksFirstAndTheSheetKeepsItsMode) {
    document->purgeTransactions();
    auto* sheet = shown<PVPurgeTransactionsSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->modes()->checkedId(), 0);
    // Mode 1 finds nothing to purge here, and the sheet must stay open after that answer so that
    // another mode can be picked.
    sheet->modes()->button(1)->click();
    press(sheet, QDialogButtonBox::Ok);
    QMessageBox* alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "There are no transactions to purge.");
    answer("OK");
    EXPECT_TRUE(sheet->isVisible());
    press(sheet, QDialogButtonBox::Cancel);

    document->purgeTransactions();
    // The same pointer shows that the sheet is reused, and mode 1 is still checked although the
    // sheet was cancelled.
    ASSERT_EQ(shown<PVPurgeTransactionsSheet>(), sheet);
    EXPECT_EQ(sheet->modes()->checkedId(), 1);
    sheet->modes()->button(0)->click();
    press(sheet, QDialogButtonBox::Ok);
    alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Purge 1 transaction of Checking? Its amount moves into the beginning balance.");
    EXPECT_EQ(alert->defaultButton()->text(), "Cancel");
    answer("Purge");
    EXPECT_FALSE(sheet->isVisible());
    // The deposit of 80.0 leaves the register and joins a beginning balance of 0, so the account
    // still amounts to 80.0 with no undeleted transaction.
    EXPECT_EQ(rows("SELECT count(*), (SELECT beginning_balance FROM accounts WHERE name = 'Checking')"
                   " FROM transactions WHERE deleted = 0"),
              std::vector<std::string>{"0|80.0"});
}

TEST_F(RegisterSheetsTest, TheColumnChooserStoresOnOKAndCancelChangesNothing) {
    FKRegisterView* table = window().transactionsTable();
    document->editColumnsToShow();
    auto* sheet = shown<PVShowColumnsSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->columns()->buttons().size(), FKRegisterColumns::kCount);
    for (QAbstractButton* box : sheet->columns()->buttons())
        EXPECT_TRUE(box->isChecked());
    sheet->columns()->button(FKRegisterColumns::kMemo)->click();
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_TRUE(table->isColumnHidden(FKRegisterColumns::kMemo));
    EXPECT_EQ(FKRegisterColumns::storedColumns(document->preferences().defaults()),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));

    document->editColumnsToShow();
    EXPECT_FALSE(sheet->columns()->button(FKRegisterColumns::kMemo)->isChecked());
    // Both boxes are toggled against the stored choice, Memo on and Date off, so Cancel is tested
    // for showing a column as well as for hiding one.
    sheet->columns()->button(FKRegisterColumns::kMemo)->click();
    sheet->columns()->button(FKRegisterColumns::kDate)->click();
    press(sheet, QDialogButtonBox::Cancel);
    EXPECT_TRUE(table->isColumnHidden(FKRegisterColumns::kMemo));
    EXPECT_FALSE(table->isColumnHidden(FKRegisterColumns::kDate));
    EXPECT_EQ(FKRegisterColumns::storedColumns(document->preferences().defaults()),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
}

TEST_F(RegisterSheetsTest, TheBalanceSheetRefusesAFigureThatIsNoAmount) {
    document->adjustEndingBalance();
    auto* sheet = shown<PVAdjustBalanceSheet>();
    ASSERT_NE(sheet, nullptr);
    auto* field = sheet->findChild<QLineEdit*>("balance");
    EXPECT_EQ(field->text(), "$ 80.00");
    field->setText("12a");
    expectRefusal(sheet, "The field \u201cBalance\u201d does not hold an amount. Enter a number with at most "
                         "13 digits before the decimal separator and 2 after it.");
    field->setText("100");
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->isVisible());
    // What is stored is the difference, not the figure typed: 100 wanted less the deposit of 80
    // gives a beginning balance of 20.
    EXPECT_EQ(rows("SELECT beginning_balance FROM accounts WHERE name = 'Checking'"),
              std::vector<std::string>{"20.0"});
}
} // namespace
