/*
 * Prints registers and small hand-made grids to PDF files and reads the words back with their
 * positions, to check paper, paging, alignment, cut text and the summary line. In the register
 * tests data runs from saved transactions through the table model to the table; the view takes its
 * columns from the table and its rows from a list of transactions, and print() lays them out for
 * the printer's current page. Positions are in points from the page's top left corner, margins
 * included. The remaining tests cover the choice of paper, the default file name and the alert
 * after a failed print.
 */
#include "FKRegisterPrintingView.h"
#include "DocumentsFolder.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKPrintLayout.h"
#include "FKPrintOperation.h"
#include "FKRegister.h"
#include "FKRegisterColumns.h"
#include "FKRegisterView.h"
#include "FKWorkInProgress.h"
#include "HouseholdDocument.h"
#include "MainThread.h"
#include "PdfText.h"
#include "ProcessEventsUntil.h"
#include "QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {
using Tags = FKRegisterColumns;
// Two more rows than a Letter page holds: 792 points less two margins of 72 and a header of 75
// leave 573, which is 38 lines of 15. Rows 0 to 37 go on page 1, rows 38 and 39 on page 2.
constexpr int kRows = 40;
constexpr double kFirstRowTop = 72 + 75; // the top margin and a header of two title lines
const QStringList kTitles{"Account: Checking   12/18/26", "Transactions: All"};

// A new database's Checking account with 40 withdrawals on 40 days, the first void, the second
// cleared, the third not cleared and the others reconciled, in a register table of five columns.
class FKRegisterPrintingViewTest : public ::testing::Test {
protected:
    FKRegisterPrintingViewTest() : household(0, 0) {
        for (const auto& candidate : FKDAccount::accounts())
            if (candidate->name() == "Checking") account = candidate;
        const int firstStatuses[] = {FKDTransaction::kStatusVoid, FKDTransaction::kStatusCleared,
                                     FKDTransaction::kStatusNotCleared};
        for (int i = 0; i < kRows; ++i) {
            auto transaction = account->createTransaction();
            transaction->setType(FKDTransactionType::withdrawal());
            transaction->setAmount(10.0 + i);
            // Consecutive days give the rows a definite date order, so row i of the table is Payee
            // i and the status marks can be checked by row number.
            transaction->setDate(Date(700000000.0 + i * 86400.0));
            transaction->setPayeeName("Payee " + std::to_string(i));
            transaction->setStatus(i < 3 ? firstStatuses[i] : FKDTransaction::kStatusReconciled);
            transaction->save();
        }
        model().setAccount(account);
        table.setRegisterModel(&model());
        // This list chooses which columns show, not their order: on screen the status still comes
        // before the date.
        table.showColumns(std::vector<int>{Tags::kDate, Tags::kStatusImage, Tags::kPayeeName,
                                           Tags::kRealAmount, Tags::kBalance});
        table.resize(900, 600);
        // The United States locale gives Letter paper with margins of 72 points, which the
        // positions in these tests rely on.
        FKPrintOperation::setUpPrinter(printer, QLocale(QLocale::English, QLocale::UnitedStates));
    }

    FKRegisterTableModel& model() { return household.models->transactions(); }
    // Takes the transactions in the model's present row order. The list does not follow later
    // changes, so it has to be built after edits have reached the model.
    FKRegisterPrintingView::Transactions transactions() {
        FKRegisterPrintingView::Transactions rows;
        for (int row = 0; row < model().rowCount(); ++row)
            rows.push_back(model().transactionAt(row));
        return rows;
    }
    QString balanceText() {
        return "Balance: " + toQString(*household.database->accountRegister()->balanceForAccount(*account));
    }
    // Prints the view into a PDF file of the test's folder.
    QString print(const FKPrintingView& view) {
        QString pdf = toQString(household.folder.file("register.pdf"));
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(view.print(printer));
        return pdf;
    }
    // The text a printed cell should hold. The table draws the status as an image and has no
    // display text for it, so that column's text comes from the printing view; the others use what
    // the model displays.
    QString expectedCell(int row, const FKPrintingView::Column& column) {
        if (column.identifier == "statusImage")
            return FKRegisterPrintingView::valueForIdentifier(column.identifier, *model().transactionAt(row))
                .toString();
        return model().data(model().index(row, column.section)).toString();
    }
    // Puts exactly one space between words, whatever the gap on paper. Expected texts are
    // therefore passed through simplified() where they may contain runs of spaces.
    static QString joined(const std::vector<PdfText::Word>& words) {
        QStringList texts;
        for (const auto& word : words)
            texts << word.text;
        return texts.join(' ');
    }

    HouseholdDocument household;
    FKDAccount::Pointer account;
    FKRegisterView table;
    QPrinter printer;
};

TEST_F(FKRegisterPrintingViewTest, ColumnsAreTheTablesVisibleOnesInTheirOnScreenOrder) {
    // Moves the amount to the payee's place, so the two swap. Only the visual order changes; the
    // section numbers that identify the columns stay the same.
    table.horizontalHeader()->moveSection(table.horizontalHeader()->visualIndex(Tags::kRealAmount),
                                          table.horizontalHeader()->visualIndex(Tags::kPayeeName));
    auto columns = FKPrintingView::columnsOf(table);
    QStringList identifiers;
    for (const auto& column : columns)
        identifiers << column.identifier;
    EXPECT_EQ(identifiers, QStringList({"statusImage", "date", "realAmount", "payeeName", "balance"}));
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[2].title, "Amount");
    EXPECT_TRUE(columns[2].rightAligned);
    EXPECT_FALSE(columns[3].rightAligned);
    EXPECT_DOUBLE_EQ(columns[3].width, table.horizontalHeader()->sectionSize(Tags::kPayeeName));
}

// What a user holds in hand: two Letter pages, the headers, every row as the table shows it, the
// status as a mark, and the balance on the right after an empty line.
TEST_F(FKRegisterPrintingViewTest, TheRegisterPrintsToAPdfAsTheTableShowsIt) {
    FKRegisterPrintingView view(table, transactions(), kTitles);
    view.setSummary(balanceText());
    QString pdf = print(view);

    EXPECT_EQ(PdfText::pageCount(pdf), 2);
    EXPECT_TRUE(PdfText::info(pdf).contains("612 x 792 pts")) << PdfText::info(pdf).toStdString();
    // A PDF names the font the system actually supplied for the requested family, so these two
    // checks depend on Nimbus Sans being what this machine supplies.
    QString fonts = PdfText::fonts(pdf);
    EXPECT_TRUE(fonts.contains("NimbusSans-Regular")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("NimbusSans-Bold")) << fonts.toStdString();

    auto words = PdfText::words(pdf);
    const PdfText::Word* page = PdfText::find(words, "Page", 2);
    ASSERT_NE(page, nullptr);
    auto pageLine = PdfText::line(words, 2, page->yMin, 1);
    EXPECT_EQ(pageLine.back().text, "2");
    // The page number ends at the right margin: 612 - 72 = 540.
    EXPECT_NEAR(pageLine.back().xMax, 612 - 72, 1);
    EXPECT_NEAR(page->yMin, 72, 3);

    // The rows begin right under the header; the glyphs' tops lie a little below their lines' tops.
    const PdfText::Word* first = PdfText::find(words, "[V]", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->yMin, kFirstRowTop, 3);
    // Measured once on the first row and added to later line positions. If the mark's top is found
    // at 149, the offset is 2 and row 1 is looked for at 147 + 15 + 2 = 164.
    double glyphOffset = first->yMin - kFirstRowTop;

    auto columns = FKPrintingView::columnsOf(table);
    // Spans count from the left margin but the words count from the paper's edge, hence the 72
    // added to each.
    auto spans = view.layoutFor(printer).columnSpans();
    for (auto& span : spans)
        span.x += 72;
    // The words of a row's line that lie within a column.
    auto cellWords = [&](int row, size_t c) {
        // Row 39, for example, is on page 39 / 38 + 1 = 2, one line below the first: 147 + 15 plus
        // the glyph offset. A word has to lie wholly inside the column, give or take half a point,
        // so text running over into a neighbour is left out and fails the comparison.
        std::vector<PdfText::Word> cell;
        for (const auto& word :
             PdfText::line(words, row / 38 + 1, kFirstRowTop + (row % 38) * 15 + glyphOffset, 3))
            if (word.xMin >= spans[c].x - 0.5 && word.xMax <= spans[c].x + spans[c].width + 0.5)
                cell.push_back(word);
        return cell;
    };
    // Measured for the printer, since screen metrics may differ and would misjudge which cells are
    // too wide.
    QFontMetricsF metrics(QFont("Helvetica", 9), &printer);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        for (size_t c = 0; c < columns.size(); ++c) {
            auto cell = cellWords(row, c);
            QString expected = expectedCell(row, columns[c]);
            if (metrics.horizontalAdvance(expected) > spans[c].width) {
                EXPECT_TRUE(joined(cell).contains(QChar(0x2026))) << c; // cut in the middle
                continue;
            }
            EXPECT_EQ(joined(cell), expected.simplified()) << c;
            // An empty cell has no first or last word, so front() and back() must not be reached.
            if (cell.empty()) continue;
            if (columns[c].rightAligned)
                EXPECT_NEAR(cell.back().xMax, spans[c].x + spans[c].width, 1) << c;
            else
                EXPECT_NEAR(cell.front().xMin, spans[c].x, 1.5) << c;
        }
    }
    // Void, cleared, not cleared ("[  ]", which the text tools write as two words), reconciled.
    ASSERT_EQ(columns[0].identifier, "statusImage");
    EXPECT_EQ(joined(cellWords(0, 0)), "[V]");
    EXPECT_EQ(joined(cellWords(1, 0)), "[X]");
    EXPECT_EQ(joined(cellWords(2, 0)), "[ ]");
    EXPECT_EQ(joined(cellWords(3, 0)), "[X]");

    // Page 2: two rows, an empty line, the balance on the fourth line, on the right.
    EXPECT_TRUE(PdfText::line(words, 2, kFirstRowTop + 30 + glyphOffset, 3).empty());
    auto summary = PdfText::line(words, 2, kFirstRowTop + 45 + glyphOffset, 3);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(joined(summary), balanceText().simplified());
    EXPECT_NEAR(summary.back().xMax, 540, 1);

    // The column titles on the header's fourth line.
    auto titles = PdfText::line(words, 1, 72 + 45 + glyphOffset, 3);
    // Three lines of 15 below the top margin put the titles at 72 + 45 = 117, which is 30 above
    // the first row.
    EXPECT_EQ(joined(titles), "Status Date Payee Amount Balance");
}

TEST_F(FKRegisterPrintingViewTest, TheNextPrintFollowsThePrintersPaper) {
    FKRegisterPrintingView view(table, transactions(), kTitles);
    view.setSummary(balanceText());
    // As Page Setup changes it: A4 holds 41 lines, the 40 rows and the empty line; the summary goes on.
    FKPrintOperation::setUpPrinter(printer, QLocale(QLocale::German, QLocale::Germany));
    // The view was built before the paper changed, so this shows that the layout comes from the
    // printer at print time. On A4, 842 - 144 - 75 leaves 623 points, enough for 41 lines of 15.
    QString pdf = print(view);
    EXPECT_TRUE(PdfText::info(pdf).contains("595 x 842 pts")) << PdfText::info(pdf).toStdString();
    ASSERT_EQ(PdfText::pageCount(pdf), 2);
    auto words = PdfText::words(pdf);
    const PdfText::Word* balance = PdfText::find(words, "Balance:", 2);
    ASSERT_NE(balance, nullptr);
    // The empty line ended page 1, so the summary takes the first row's place under the repeated
    // header.
    EXPECT_NEAR(balance->yMin, kFirstRowTop, 3);
}

// Long names and large amounts in all ten columns: on A4 and Letter every date, amount and balance
// prints whole on its row; only names, categories and memos are cut. Margins too wide for the row
// turn the page to landscape.
TEST_F(FKRegisterPrintingViewTest, DatesAndMoneyPrintWholeOnA4AndLetterAndAWideRowTurnsThePage) {
    // Saving does not reset the model until events are processed, so the row numbers hold still
    // during this loop.
    for (int row = 0; row < 6; ++row) {
        auto transaction = model().transactionAt(row);
        transaction->setPayeeName("Northern Lights Parking Management Company Ltd " + std::to_string(row));
        transaction->setMemo("Monthly permit for the downtown office garage, second level");
        transaction->setCategory(FKDCategory::findOrCreateByFullName("Automobile:Parking and Tolls"));
        transaction->setAmount(123456.78 + row);
        transaction->save();
    }
    // Lets the model take in the saved changes before transactions() and the expected cell texts
    // are read from it.
    QCoreApplication::processEvents();
    table.showColumns(std::nullopt);
    // Here margin is the left and right margin in points, and size is the page size the PDF should
    // report, already turned where the row needs it.
    struct Case {
        QPageSize::PageSizeId paper;
        double margin;
        const char* size;
    };
    // With margins of 72, upright A4 leaves 595 - 144 = 451 points for a row and Letter 468, and
    // both suffice. Margins of 220 leave only 155 on A4, so that page must turn.
    const Case cases[] = {{QPageSize::A4, 72, "595 x 842 pts"},
                          {QPageSize::Letter, 72, "612 x 792 pts"},
                          {QPageSize::A4, 220, "842 x 595 pts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        printer.setPageLayout(QPageLayout(QPageSize(c.paper), QPageLayout::Portrait,
                                          QMarginsF(c.margin, 72, c.margin, 72), QPageLayout::Point));
        FKRegisterPrintingView view(table, transactions(), kTitles);
        QString pdf = print(view);
        EXPECT_TRUE(PdfText::info(pdf).contains(c.size)) << PdfText::info(pdf).toStdString();
        // The turn applies to the printed pages only; the printer's own layout must still be
        // upright afterwards.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait) << "the user's choice stays";
        auto words = PdfText::words(pdf);
        const PdfText::Word* voided = PdfText::find(words, "[V]", 1);
        ASSERT_NE(voided, nullptr);
        // Measured from the void mark of row 0 instead of taken from kFirstRowTop, so the line
        // positions hold wherever a turned page starts its rows.
        double top = voided->yMin;
        for (int row = 0; row < 6; ++row) {
            QString line = joined(PdfText::line(words, 1, top + row * 15, 3));
            // A shortened value would no longer contain the model's full text, so finding that
            // text in the line proves it was not cut. The columns that may be cut are left out of
            // the list.
            for (int tag : {Tags::kDate, Tags::kType, Tags::kRealAmount, Tags::kBalance})
                EXPECT_TRUE(line.contains(model().data(model().index(row, tag)).toString()))
                    << tag << " in " << line.toStdString();
        }
        QString titles = joined(PdfText::line(words, 1, top - 30, 4));
        for (int tag : {Tags::kStatusImage, Tags::kDate, Tags::kType, Tags::kRealAmount, Tags::kBalance})
            EXPECT_TRUE(titles.contains(model().headerData(tag, Qt::Horizontal).toString()))
                << tag << " in " << titles.toStdString();
    }
}

// Sixty titles of 15 points come to 900, more than Letter's 792, so no room is left for rows. Each
// page must still take one row or paging would never advance; three rows therefore make three
// pages.
TEST(FKPrintingViewTest, PagesHoldALineEvenUnderAHeaderTallerThanThePaper) {
    QStringList titles;
    for (int i = 0; i < 60; ++i)
        titles << QString("Title %1").arg(i);
    FKPrintingView::Cells cells{{QString("one")}, {QString("two")}, {QString("three")}};
    FKPrintingView view(titles, {{0, "name", "Name", 100, false}}, cells);
    ScratchFolder folder;
    QPrinter printer;
    FKPrintOperation::setUpPrinter(printer, QLocale(QLocale::English, QLocale::UnitedStates));
    printer.setOutputFileName(toQString(folder.file("tall.pdf")));
    ASSERT_TRUE(view.print(printer));
    EXPECT_EQ(PdfText::pageCount(toQString(folder.file("tall.pdf"))), 3);
}

// With a summary, 38 rows fill one page and the empty line and the summary need a second one.
TEST(FKPrintingViewTest, TheSummaryGetsAPageOfItsOwnWhenTheRowsFillTheLast) {
    FKPrintingView::Cells cells;
    for (int i = 0; i < 38; ++i)
        cells.push_back({QString("row%1").arg(i), QString("%1.00").arg(i)});
    // A column is given by its section, identifier, title, width and whether it is aligned right.
    FKPrintingView view(kTitles, {{0, "name", "Name", 200, false}, {1, "amount", "Amount", 100, true}},
                        cells);
    // The view prints this text as it stands. 703 is the sum of the amounts 0 to 37.
    view.setSummary("Total: 703.00");
    ScratchFolder folder;
    QString pdf = toQString(folder.file("full.pdf"));
    QPrinter printer;
    // Canada gives Letter, which the test needs: A4's 41 lines would hold the 38 rows, the empty
    // line and the summary on one page.
    FKPrintOperation::setUpPrinter(printer, QLocale(QLocale::English, QLocale::Canada));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(view.print(printer));
    ASSERT_EQ(PdfText::pageCount(pdf), 2);
    auto words = PdfText::words(pdf);
    const PdfText::Word* last = PdfText::find(words, "row37", 1);
    ASSERT_NE(last, nullptr);
    const PdfText::Word* total = PdfText::find(words, "Total:", 2);
    ASSERT_NE(total, nullptr);
    // Page 1 is full, so the empty line opens page 2 and the summary follows one line lower. On A4
    // in the register test the empty line still fitted on the first page.
    EXPECT_NEAR(total->yMin, kFirstRowTop + 15, 3);
    EXPECT_EQ(PdfText::find(words, "Total:", 1), nullptr);
}

// Root writes into read-only folders; a folder that is a file stops anyone.
TEST(FKPrintingViewTest, AFileThatCannotBeWrittenIsAlertedAndTheApplicationGoesOn) {
    ScratchFolder folder;
    std::string notAFolder = folder.write("plain", "x");
    FKPrintingView view(kTitles, {{0, "name", "Name", 100, false}}, {{QString("one")}});
    QPrinter printer;
    // The path treats a plain file as a folder, so the output cannot be opened whoever runs the
    // test.
    printer.setOutputFileName(toQString(notAFolder + "/out.pdf"));
    QWidget window;
    FKWorkInProgress guard{MainThread::instance()};
    EXPECT_FALSE(FKPrintOperation::printOrAlert(view, printer, &window, guard));
    // printOrAlert has already returned false while its alert is open, so the alert is found as a
    // child of the window by its object name.
    auto* alert = qobject_cast<QMessageBox*>(window.findChild<QMessageBox*>("printFailedAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->informativeText().contains("out.pdf"));
    EXPECT_TRUE(guard.busy());
    alert->button(QMessageBox::Ok)->click();
    // The guard stays busy as long as the alert is open, and events may have to run after the
    // click before it is released.
    EXPECT_TRUE(processEventsUntil([&] { return !guard.busy(); }));

    // The same view, printer and guard are used again, to show that a failed print leaves nothing
    // behind that stops the next one.
    printer.setOutputFileName(toQString(folder.file("after.pdf")));
    EXPECT_TRUE(FKPrintOperation::printOrAlert(view, printer, &window, guard));
    EXPECT_EQ(PdfText::pageCount(toQString(folder.file("after.pdf"))), 1);
}

TEST(FKPrintOperationTest, ThePaperFollowsTheLocaleAndTheFileIsOneNameInDocuments) {
    struct Case {
        QLocale locale;
        QPageSize::PageSizeId paper;
    };
    // The territory decides, not the language: French in Canada still gets Letter. The C locale,
    // which belongs to no country, gets A4.
    const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
                          {QLocale(QLocale::French, QLocale::Canada), QPageSize::Letter},
                          {QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
                          {QLocale(QLocale::German, QLocale::Germany), QPageSize::A4},
                          {QLocale::c(), QPageSize::A4}};
    for (const Case& c : cases) {
        QPrinter printer;
        FKPrintOperation::setUpPrinter(printer, c.locale);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.paper) << c.locale.name().toStdString();
        EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(72, 72, 72, 72));
    }
    // What was printed and when, to the minute; never a ":" nor a "/".
    QDateTime when(QDate(2026, 12, 19), QTime(14, 5, 59));
    // The seconds are dropped and not rounded, so 14:05:59 becomes 1405. In the second name the
    // colon goes, the slashes turn into dashes and three spaces shrink to one; the title's own
    // date stays beside the print date.
    const std::pair<QString, QString> names[] = {
        {"Checking register", "Checking register 2026-12-19 1405.pdf"},
        {"Account: Checking   12/18/26", "Account Checking 12-18-26 2026-12-19 1405.pdf"},
    };
    for (const auto& [name, file] : names)
        EXPECT_EQ(FKPrintOperation::defaultOutputFile(name, when),
                  toQString(DocumentsFolder::path()) + "/" + file);
}
} // namespace
