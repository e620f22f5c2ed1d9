/*
 * Checks how table columns divide a width, first as plain arithmetic through FKColumnFitter::share
 * and then on real tables. In the tables the columns named to the fitter take the room that is
 * left, while the others are sized to their contents. Widths are mostly read after processEvents,
 * once showing, resizing or scrolling has been handled, and are compared with the table's own size
 * hints, since pixel widths depend on font and style.
 */
#include "FKColumnFitter.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
using Share = FKColumnFitter::Share;

// A share gives the wanted width, the least width, the weight and whether the column may grow past
// what it wants; `what` is printed when the case fails.
struct ShareCase {
    const char* what;
    int room;
    std::vector<Share> shares;
    std::vector<int> widths;
};

// First case: 100 + 60 + 50 (the least, above the wanted 40) leaves 190 of 400, split 2:1 into 127
// and 63. Second: the 110 above the leasts go 2:1:1. Third: 150 are left above the leasts; the
// middle column stops at 70, using 20, and the other 130 go 2:1 into 87 and 43. Fourth: 90 for
// leasts of 120 gives three quarters of each, 45 and 22.
TEST(FKColumnFitterTest, SharingColumnsDivideTheRoomByWeightUpToWhatTheyWant) {
    const ShareCase cases[] = {
        {"all have what they want, the rest to those that grow by weight",
         400,
         {{100, 50, 2, true}, {60, 50, 1, true}, {40, 50, 1, false}},
         {100 + 127, 60 + 63, 50}},
        {"the first takes the larger part while all want more",
         260,
         {{500, 50, 2, true}, {500, 50, 1, true}, {500, 50, 1, true}},
         {50 + 56, 50 + 27, 50 + 27}},
        {"a column that wants little leaves the rest to the others",
         300,
         {{500, 50, 2, true}, {70, 50, 1, true}, {500, 50, 1, true}},
         {50 + 87, 70, 50 + 43}},
        {"short of the least widths: parts as large as the least, never below the floor",
         90,
         {{500, 60, 2, true}, {500, 30, 1, true}, {500, 30, 1, true}},
         {45, 22, 22}},
        {"no room at all: the floor", -40, {{500, 60, 2, true}, {500, 30, 1, true}}, {20, 20}},
    };
    for (const ShareCase& c : cases)
        EXPECT_EQ(FKColumnFitter::share(c.room, c.shares, 20), c.widths) << c.what;
}

// A plain table: the fitted columns whole, the sharing one taking the rest, and a narrow table
// giving up the title's room before a money column is pushed out.
TEST(FKColumnFitterTest, FittedColumnsShowWholeAndTheSharingColumnTakesTheRest) {
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({"Date", "Name", "A rather long title"});
    const char* rows[][3] = {{"30 May 2026", "Northern Lights Parking Management", "$ -1,234.56"},
                             {"1 Jan 2026", "Water", "$ 12,500.00"},
                             {"2 Jan 2026", "Rent", "$ 3.00"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column, new QStandardItem(QString::fromLatin1(rows[row][column])));
    QTableView table;
    table.setModel(&model);
    auto* fitter = new FKColumnFitter(&table, {1});
    for (int width : {900, 330}) {
        table.resize(width, 200);
        table.show();
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        for (int column : {0, 2}) {
            int widest = 0;
            for (int row = 0; row < 3; ++row)
                widest = std::max(widest, table.sizeHintForIndex(model.index(row, column)).width());
            // Only the cells are measured, not the header, so a title cut short in the narrow
            // table still passes.
            EXPECT_GE(table.columnWidth(column), widest);
            EXPECT_LE(table.columnViewportPosition(column) + table.columnWidth(column),
                      table.viewport()->width());
        }
        // The columns fill the viewport exactly: no gap at the right and nothing to scroll to
        // sideways.
        EXPECT_EQ(table.horizontalHeader()->length(), table.viewport()->width());
    }
    fitter->setUserWidths({{0, 150}});
    EXPECT_EQ(table.columnWidth(0), 150);
}
// A long table is fitted to the rows it has shown: a wide amount further down widens its column
// when scrolled into sight, the column keeps that width on the way back, and a reset of the model
// measures afresh.
TEST(FKColumnFitterTest, ALongTableFitsTheRowsItHasShownSinceItsReset) {
    constexpr int kRows = 5000, kWide = 4000;
    QStandardItemModel model(kRows, 2);
    for (int row = 0; row < kRows; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Rent")));
        model.setItem(
            row, 1,
            new QStandardItem(row == kWide ? QStringLiteral("$ -1,234,567.89") : QStringLiteral("$ 3.00")));
    }
    QTableView table;
    table.setModel(&model);
    new FKColumnFitter(&table, {0});
    table.resize(500, 300);
    table.show();
    QCoreApplication::processEvents();
    int narrow = table.columnWidth(1);
    // The hint comes straight from the index, so the wide amount is measured before its row has
    // been scrolled into sight.
    int wide = table.sizeHintForIndex(model.index(kWide, 1)).width();
    EXPECT_LT(narrow, wide);
    table.scrollTo(model.index(kWide, 1));
    QCoreApplication::processEvents();
    EXPECT_GE(table.columnWidth(1), wide);
    table.scrollToTop();
    QCoreApplication::processEvents();
    EXPECT_GE(table.columnWidth(1), wide);
    model.setItem(kWide, 1, new QStandardItem(QStringLiteral("$ 3.00")));
    // This signal makes the fitter drop the width it kept from scrolling; with the table back at
    // the top, the short amounts decide again.
    emit model.layoutChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.columnWidth(1), narrow);
}
} // namespace
