/*
 * Tries to save a new transaction into a database file that cannot be written. The document opens
 * on the read-only file, the test fills in the editor and presses OK, and the alert must leave the
 * editor up with its values so that Cancel can still close it.
 */
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDocumentWindow.h"
#include "PVCompletingComboBox.h"
#include "PVEditOneTransactionSheet.h"
#include "PVTextField.h"
#include "SqlFile.h"

#include <QLineEdit>
#include <QMessageBox>
#include <sys/stat.h>

namespace {
// A database file that may not be written, opened as the user would open it.
class FailedSaveTest : public DocumentSheets {
protected:
    void SetUp() override {
        open([this] { ASSERT_EQ(::chmod(path.c_str(), 0444), 0); });
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
    }
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
};
} // namespace

TEST_F(FailedSaveTest, OkOnAReadOnlyFileKeepsTheEditorAndTheValuesTypedAndSaysWhy) {
    document->newTransaction();
    auto* sheet = shown<PVEditOneTransactionSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->payee()->lineEdit()->setText("Grocer");
    sheet->findChild<PVTextField*>("amount")->setText("12.50");
    press(sheet, QDialogButtonBox::Ok);
    QMessageBox* alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    // Only the start of the message is compared, so the rest may be reworded freely.
    EXPECT_TRUE(alert->text().startsWith("This database is read-only. Make the file writable"))
        << alert->text().toStdString();
    alert->accept();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->payee()->currentText(), "Grocer");
    EXPECT_EQ(sheet->findChild<PVTextField*>("amount")->amount(), 12.5);
    // Zero holds because the file starts without transactions of kind 0; giving the fixture one
    // would break this check.
    EXPECT_EQ(SqlFile(path).value("SELECT count(*) FROM transactions WHERE kind = 0"), "0");
    press(sheet, QDialogButtonBox::Cancel);
    EXPECT_FALSE(sheet->isVisible());
}
