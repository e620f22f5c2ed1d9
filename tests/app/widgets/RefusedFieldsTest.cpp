/*
 * Takes a table of sheets through the same steps: open the sheet, fill its fields, press OK,
 * answer the alert, and check the refused field. A row gives the way to open the sheet, the texts
 * to put in and the name of the field to be refused, so another sheet needs only another row. The
 * sheets work on the Checking account, which SetUp() selects.
 */
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDocumentWindow.h"
#include "FKSelectAccountController.h"
#include "FKSelectAccountSheet.h"

#include <QLineEdit>
#include <QTabWidget>

#include <utility>
#include <vector>

namespace {
// The sheets that check their fields on OK: the field refused keeps what was typed and, once the
// alert is answered, has the focus and its whole text selected, whatever button had the focus.
class RefusedFieldsTest : public DocumentSheets {
protected:
    // open() comes first: window() and the account lookup both need the opened document.
    void SetUp() override {
        open();
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
    }
    // The cast is unchecked and holds only while the document's content is an FKDocumentWindow.
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
};

TEST_F(RefusedFieldsTest, TheRefusedFieldKeepsItsTextSelectedAfterTheAlert) {
    // Turns an action that shows a sheet into a function that returns that sheet. The action is
    // captured by value, because the parameter is gone when the function is called.
    auto shownFrom = [this](std::function<void()> action) {
        return [this, action] {
            action();
            return shown<QDialog>();
        };
    };
    // The import's chooser, in the new-account way for the name the file proposes.
    auto chooser = [this] {
        auto* sheet = new FKSelectAccountSheet(&window(), {});
        sheet->controller().createOrSelectAccount("Savings", [](const auto&, bool) {});
        return static_cast<QDialog*>(sheet);
    };
    // "-5" is a readable number and still refused. The chooser gets no text, as the name it
    // proposes is itself refused; "savings" differs from that name only in case. Where two texts
    // are given, the first is acceptable, so that the check gets as far as the second.
    const struct {
        const char* name;
        std::function<QDialog*()> open;
        std::vector<std::pair<const char*, QString>> typed;
        const char* refused;
    } cases[] = {
        {"transfer", shownFrom([this] { document->transfer(); }), {{"amount", "12a"}}, "amount"},
        {"transfer of nothing", shownFrom([this] { document->transfer(); }), {{"amount", "-5"}}, "amount"},
        {"balance", shownFrom([this] { document->adjustEndingBalance(); }), {{"balance", "12a"}}, "balance"},
        {"new account's name", chooser, {}, "newAccountName"},
        {"account's name", shownFrom([this] { document->newAccount(); }), {{"name", "savings"}}, "name"},
        {"account's beginning balance",
         shownFrom([this] { document->newAccount(); }),
         {{"name", "Savings 2"}, {"beginningBalance", "12a"}},
         "beginningBalance"},
        {"statement's ending balance",
         shownFrom([this] { window().tabs()->setCurrentIndex(FKDocumentWindow::kReconciliationPanel); }),
         {{"beginningBalance", "10.00"}, {"endingBalance", "12a"}},
         "endingBalance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog* sheet = c.open();
        ASSERT_NE(sheet, nullptr);
        for (const auto& [field, text] : c.typed)
            sheet->findChild<QLineEdit*>(field)->setText(text);
        auto* field = sheet->findChild<QLineEdit*>(c.refused);
        ASSERT_NE(field, nullptr);
        // Read from the field, not from the table: the chooser's text was there without being
        // typed.
        QString typed = field->text();
        QPushButton* ok = sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // Moves the focus away from the field, so that finding it there later proves the refusal
        // put it back.
        ok->setFocus();
        ok->click();
        QMessageBox* alert = shown<QMessageBox>();
        ASSERT_NE(alert, nullptr);
        alert->accept();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(field->text(), typed);
        EXPECT_EQ(sheet->focusWidget(), field);
        EXPECT_EQ(field->selectedText(), typed);
        // The sheet must be gone before the next case, where shown() has to find the new one.
        press(sheet, QDialogButtonBox::Cancel);
        ASSERT_FALSE(sheet->isVisible());
    }
}
} // namespace
