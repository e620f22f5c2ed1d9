/*
 * Checks the table views, the icon grid and the pasting text field as widgets on their own,
 * without a document. Events are sent straight to the widgets, and the outcome is read from
 * selections, signals, geometry or pixels of a grabbed image. The views must be shown before
 * positions and colours are read. The general table's tests share a fixture of 20 rows and 2
 * columns; the others build their own small models.
 */
#include "FKIconGridView.h"
#include "FKSingleEditTableView.h"
#include "PVGradientTableView.h"
#include "PVIconsController.h"
#include "PVIconsWindow.h"
#include "PVTextFieldWithPasteHack.h"
#include "RVGeneralTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class RVGeneralTableViewTest : public ::testing::Test {
protected:
    RVGeneralTableViewTest() : model(20, 2) {
        for (int row = 0; row < 20; ++row)
            model.setItem(row, 0, new QStandardItem(QString::number(row)));
        view.setModel(&model);
        view.resize(300, 400);
        view.show();
    }
    void rightClick(int row) {
        // The point lies 2 pixels below the row's top edge. No mouse press is sent before the
        // context menu event, so a change of selection comes from the handling of that event.
        QPoint pos(5, view.rowViewportPosition(row) + 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(view.viewport(), &event);
    }
    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
            rows << index.row();
        // The selection model promises no order, so the rows are sorted to compare with a fixed
        // list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QStandardItemModel model;
    RVGeneralTableView view;
};

TEST_F(RVGeneralTableViewTest, RowsAreAtLeast22HighAndGrowWithTheFont) {
    view.setTableFont(std::nullopt);
    EXPECT_EQ(view.font().pointSizeF(), 13.0);
    int small = view.verticalHeader()->defaultSectionSize();
    EXPECT_GE(small, 22);
    // The size without a font of its own is the base: going from 13 to 30 points must add more
    // than 10 pixels to the row height.
    QFont large = view.font();
    large.setPointSizeF(30);
    view.setTableFont(large);
    EXPECT_GT(view.verticalHeader()->defaultSectionSize(), small + 10);
    EXPECT_EQ(view.rowHeight(0), view.verticalHeader()->defaultSectionSize());
}

TEST_F(RVGeneralTableViewTest, OneColourChangesNothingTwoPaintTheFirstBandInTheFirst) {
    view.setRowColors({Qt::red});
    EXPECT_EQ(view.customAlternatingRowColors(), std::nullopt);
    view.setRowColors({QColor(Qt::yellow), QColor(Qt::cyan), QColor(Qt::red)});
    ASSERT_TRUE(view.customAlternatingRowColors());
    QImage image = view.viewport()->grab().toImage();
    int x = view.viewport()->width() - 3; // beside the texts
    // The viewport starts below the header, so with rows 22 high the samples lie at y 11 and y 33,
    // in the middle of rows 0 and 1.
    int height = view.verticalHeader()->defaultSectionSize();
    EXPECT_EQ(image.pixelColor(x, height / 2), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(x, height + height / 2), QColor(Qt::cyan));
    view.setCustomAlternatingRowColors(std::nullopt);
    EXPECT_EQ(view.customAlternatingRowColors(), std::nullopt);
}

TEST_F(RVGeneralTableViewTest, ARightClickOutsideTheSelectionSelectsThatRowAlone) {
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Both columns are selected because selectedRows() lists a row only if it is selected in every
    // column.
    view.selectionModel()->select(QItemSelection(model.index(2, 0), model.index(4, 1)),
                                  QItemSelectionModel::Select);
    // Row 3 lies within the selected rows 2 to 4, so they stay; row 7 lies outside and replaces
    // them.
    rightClick(3);
    EXPECT_EQ(selectedRows(), (QList<int>{2, 3, 4}));
    rightClick(7);
    EXPECT_EQ(selectedRows(), (QList<int>{7}));
}

TEST(PVGradientTableViewTest, ARightClickSelectsTheRowAloneAndTheGradientFillsTheBackground) {
    QStandardItemModel model(5, 1);
    PVGradientTableView view;
    view.setModel(&model);
    view.resize(300, 300);
    view.show();
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.selectionModel()->select(QItemSelection(model.index(0, 0), model.index(3, 0)),
                                  QItemSelectionModel::Select);
    // Row 2 lies inside the selection of rows 0 to 3; unlike the general table, this view still
    // drops the other rows.
    QPoint pos(5, view.rowViewportPosition(2) + 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &event);
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view.selectionModel()->selectedRows().front().row(), 2);
    QImage image = view.viewport()->grab().toImage();
    // Sampled in row 0, which is no longer selected, at the right edge. Less than 200 of blue
    // rules out white, and more green than blue rules out grey.
    QColor top = image.pixelColor(image.width() - 2, 1);
    EXPECT_LT(top.blue(), 200); // green at the top, white further down
    EXPECT_GT(top.green(), top.blue());
}

TEST(FKSingleEditTableViewTest, ReturnAndTabEndEditingWithoutOpeningTheNextCell) {
    QStandardItemModel model(2, 2);
    FKSingleEditTableView view;
    view.setModel(&model);
    view.show();
    view.activateWindow();
    // The focus check below can hold only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
        view.setCurrentIndex(model.index(0, 0));
        view.edit(model.index(0, 0));
        auto* editor = view.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "x");
        QTest::keyClick(editor, static_cast<Qt::Key>(key));
        QCoreApplication::processEvents(); // Return commits through a queued call
        // processEvents() leaves the deferred deletion of a closed editor pending, so it is
        // delivered here by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QLineEdit* open : view.findChildren<QLineEdit*>()) // no editor in the next cell
            EXPECT_FALSE(open->isVisible()) << key;
        EXPECT_TRUE(view.hasFocus()) << key;
        EXPECT_EQ(view.currentIndex(), model.index(0, 0)) << key;
        EXPECT_EQ(model.index(0, 0).data().toString(), "x");
        // An "x" left over from Return would let the round with Tab pass without a commit.
        model.setData(model.index(0, 0), QString());
    }
}

TEST(PVTextFieldWithPasteHackTest, CtrlVPastesAndSelectsAllCtrlShiftVDoesNot) {
    PVTextFieldWithPasteHack field;
    field.show();
    QApplication::clipboard()->setText("12.50");
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "12.50");
    EXPECT_EQ(field.selectedText(), "12.50");
    field.setText("ab");
    // The cursor stands at the end with nothing selected. The check holds whether or not this
    // shortcut pastes, as long as the whole text does not end up selected.
    field.setCursorPosition(2);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(field.selectedText(), field.text());
}

TEST(FKIconGridViewTest, AClickChoosesTheIconDownTheColumnsAndADoubleClickClosesTheWindow) {
    PVIconsWindow window;
    window.showIcons();
    FKIconGridView* grid = window.grid();
    QSignalSpy chosen(&window, &PVIconsWindow::iconChosen);
    double cell = grid->width() / 8.0;
    // The point is the middle of column 2, row 3, counted from 0. Indexes run down the columns,
    // eight to a column: 2 * 8 + 3 = 19.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(int(2.5 * cell), int(3.5 * cell)));
    EXPECT_EQ(grid->selectedIndex(), 19);
    // The last pixel belongs to column 7, row 7: 7 * 8 + 7 = 63. It must not fall outside the
    // grid.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() - 1, grid->height() - 1));
    EXPECT_EQ(grid->selectedIndex(), 63);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 19);
    PVIconsController::noticeIconIndexChanged(5); // an editor shows a record with icon 5
    EXPECT_EQ(grid->selectedIndex(), 5);
    EXPECT_TRUE(window.isVisible());
    // The point lies in the first cell, so the double click chooses icon 0 as well as closing the
    // window.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(grid->selectedIndex(), 0);
}
} // namespace
