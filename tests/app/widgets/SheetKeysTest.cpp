/*
 * Works the document's sheets with Tab, Return and Escape alone and checks the order of the focus
 * and the effect on the file. SetUp() opens a document and selects Checking. tabOrder() walks the
 * focus round an open sheet and returns the widgets from the topmost on, and the test compares the
 * positions of neighbours in that list. The editor for a new transaction is then opened once more
 * to see that Return stores a row.
 */
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDesktopDocument.h"
#include "FKDocumentWindow.h"
#include "PVCompletingComboBox.h"
#include "PVEditOneTransactionSheet.h"
#include "SqlFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {
// The sheets of the main window's menus, from the keyboard.
class SheetKeysTest : public DocumentSheets {
protected:
    void SetUp() override {
        open([] {});
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
    }
    // The cast is unchecked: it relies on the open document's content being an FKDocumentWindow.
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    // The widgets Tab visits from the sheet's focused one, once round.
    static std::vector<QWidget*> tabOrder(QDialog* sheet) {
        std::vector<QWidget*> order;
        QWidget* start = sheet->focusWidget();
        // The walk ends when the focus is back at the start; the bound of 100 stops one that keeps
        // reaching further widgets without coming back.
        for (QWidget* widget = start; widget && order.size() < 100;) {
            if (order.empty() || order.back() != widget) order.push_back(widget); // a date's sections
            QTest::keyClick(widget, Qt::Key_Tab);
            widget = sheet->focusWidget();
            if (widget == start) break;
        }
        // Read from the first line on, wherever the focus started.
        auto place = [&](QWidget* w) {
            QPoint centre = w->mapTo(sheet, w->rect().center());
            return std::pair{centre.y() / sheet->fontMetrics().height(), centre.x()};
        };
        auto first = std::min_element(order.begin(), order.end(),
                                      [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
        // Rotating keeps the cyclic order that Tab gave; sorting would hide the very mistakes the
        // test looks for.
        std::rotate(order.begin(), first, order.end());
        return order;
    }
};

// Tab goes through the fields as they are read, top to bottom and left to right, and ends on the
// buttons; Return in a field takes OK, Escape cancels.
TEST_F(SheetKeysTest, TabReadsTheSheetReturnTakesOkEscapeCancels) {
    const std::pair<const char*, std::function<void()>> sheets[] = {
        {"new transaction", [&] { document->newTransaction(); }},
        {"transfer", [&] { document->transfer(); }},
        {"account information", [&] { document->showAccountInfo(); }},
        {"adjust balance", [&] { document->adjustEndingBalance(); }},
    };
    for (const auto& [name, show] : sheets) {
        SCOPED_TRACE(name);
        show();
        QDialog* sheet = shown<QDialog>();
        ASSERT_NE(sheet, nullptr);
        std::vector<QWidget*> order = tabOrder(sheet);
        // With fewer widgets the loop below would compare next to nothing and still pass.
        ASSERT_GT(order.size(), 2u);
        for (size_t i = 1; i < order.size(); ++i) {
            QPoint before = order[i - 1]->mapTo(sheet, QPoint(0, 0));
            QPoint at = order[i]->mapTo(sheet, QPoint(0, 0));
            // Top left corners are compared. After a widget 24 high at y 100, the next one is
            // below from y 112 on, or beside it when its y lies between 77 and 123 and its x is
            // greater.
            bool below = at.y() >= before.y() + order[i - 1]->height() / 2;
            bool beside = std::abs(at.y() - before.y()) < order[i - 1]->height() && at.x() > before.x();
            EXPECT_TRUE(below || beside)
                << order[i - 1]->metaObject()->className() << " " << order[i - 1]->objectName().toStdString()
                << " at " << before.x() << "," << before.y() << " then "
                << order[i]->metaObject()->className() << " " << order[i]->objectName().toStdString()
                << " at " << at.x() << "," << at.y();
        }
        // Sent to the focused field, as a real key press would be, so a field that kept Escape for
        // itself would fail the test. The sheet must also be gone before the next one is shown.
        QTest::keyClick(sheet->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible());
    }
    // The count is compared with itself later, so rows that the document already holds do not
    // matter.
    std::string before = SqlFile(path).rows("SELECT count(*) FROM transactions").at(0);
    document->newTransaction();
    auto* editor = shown<PVEditOneTransactionSheet>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->payee()->lineEdit(), "Grocer");
    QTest::keyClick(editor->payee()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_NE(SqlFile(path).rows("SELECT count(*) FROM transactions").at(0), before);
}
} // namespace
