/*
 * Checks a pie chart widget by the pixels it paints, the wedge a click selects and the words that
 * reach a printed page. The fixture owns the report rows and a view of 400 by 400; a test hands
 * the rows over with setDataSource(), then renders or clicks at fixed points. Later changes to the
 * rows reach the chart only through updateForDataSource(). The points follow from the default
 * amounts 10 and 30, a quarter and three quarters of a pie centred on (200, 200).
 */
#include "PVPieChartView.h"
#include "FKChartPrintingView.h"
#include "FKDocumentDatabase.h"
#include "FKPrintOperation.h"
#include "FKReports.h"
#include "PVPieChartDataSource.h"
#include "PdfText.h"
#include "QtText.h"
#include "ScratchFolder.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace {
// Report rows as the report window hands them over; they may change without the chart being told.
class Rows : public PVPieChartDataSource {
public:
    // Builds new items rather than changing the old ones, so a list handed out earlier by items()
    // keeps its content.
    void set(const std::vector<std::pair<std::string, double>>& rows) {
        _items.clear();
        for (const auto& [name, amount] : rows)
            _items.push_back(std::make_shared<FKReportItem>(&_reports, name, name, amount, 0));
    }
    FKReportItem::List items() const override { return _items; }

private:
    // Declared before the items, which are built with its address, so that it is destroyed after
    // the list.
    FKReports _reports;
    FKReportItem::List _items;
};

// A new database gives the base currency the amounts are written in.
class PVPieChartViewTest : public ::testing::Test {
protected:
    PVPieChartViewTest() {
        // The pixel positions in the tests hold for this size only.
        view.resize(400, 400);
        rows.set({{"Auto", 10}, {"Food", 30}});
    }
    QImage rendered() {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // The empty flags leave out the window background, so the white fill stays wherever the
        // chart itself paints nothing.
        view.render(&image, {}, {}, QWidget::RenderFlags());
        return image;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // The order matters: the database file lies in the folder, and the view, declared last, is
    // destroyed before the rows it points to.
    ScratchFolder folder;
    FKDocumentDatabase database{folder.file("chart.fkdatabase")};
    Rows rows;
    PVPieChartView view;
};

TEST_F(PVPieChartViewTest, TwoRowsDrawTwoWedgesLargestFirstInTheSliceColours) {
    view.setDataSource(&rows);
    ASSERT_EQ(view.chart().rows().size(), 2u);
    EXPECT_EQ(view.chart().rows()[0].name, "Food");
    QImage image = rendered();
    // Right of the centre and below it by 130 pixels, both points lie in Food's three quarters.
    // (150, 110), to the upper left, lies in Auto's quarter.
    EXPECT_EQ(at(image, 330, 200), QColor(152, 152, 254));
    EXPECT_EQ(at(image, 200, 330), QColor(152, 152, 254));
    EXPECT_EQ(at(image, 150, 110), QColor(203, 152, 254));
    EXPECT_EQ(at(image, 200, 60), QColor(203, 152, 254)); // the second wedge overlaps the first
    EXPECT_EQ(at(image, 5, 5), QColor(Qt::white));
}

TEST_F(PVPieChartViewTest, AClickSelectsTheWedgeUnderItOrNoneAndADoubleClickAsksOnce) {
    view.setDataSource(&rows);
    QSignalSpy opened(&view, &PVPieChartView::doubleClicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(150, 110));
    // The index counts wedges by falling amount, not source order: Auto comes first in the source
    // but has index 1.
    EXPECT_EQ(view.selectedIndex(), 1);
    // Outlined in blue on the rim.
    QColor rim = at(rendered(), 87, 87);
    // (87, 87) is about 160 pixels from the centre. The plain slice colour (203, 152, 254) has
    // blue only 51 above red, so a margin of 80 tells the outline from the fill.
    EXPECT_GT(rim.blue(), rim.red() + 80);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(330, 200));
    EXPECT_EQ(view.selectedIndex(), 0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(view.selectedIndex(), -1);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(330, 200));
    // The spy has listened since before the three single clicks, so a count of one also shows that
    // they emitted nothing.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().value<PVPieChartView*>(), &view);
}

TEST_F(PVPieChartViewTest, TheChartDrawsTheRowsOfItsLastUpdate) {
    view.setDataSource(&rows);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(150, 110));
    ASSERT_EQ(view.selectedIndex(), 1);
    rows.set({{"Only", 5}});
    // The source already holds one row, but without an update the second wedge's colour is still
    // there.
    EXPECT_EQ(at(rendered(), 150, 110), QColor(203, 152, 254));
    view.updateForDataSource();
    EXPECT_EQ(view.selectedIndex(), -1);
    // A single row fills the whole pie, so the same point now has the first slice colour.
    EXPECT_EQ(at(rendered(), 150, 110), QColor(152, 152, 254));
}

TEST_F(PVPieChartViewTest, NoRowsATotalOfZeroOrNoSourceDrawNothing) {
    // Tells whether draw() changed any pixel, by comparing its result with an untouched
    // transparent image of the same size.
    auto drawn = [&] {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.draw(painter, QSizeF(400, 400));
        painter.end();
        QImage empty(400, 400, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return image != empty;
    };
    EXPECT_FALSE(drawn());
    view.setDataSource(&rows);
    EXPECT_TRUE(drawn());
    rows.set({{"a", 0}, {"b", 0}});
    view.updateForDataSource();
    EXPECT_FALSE(drawn());
    EXPECT_TRUE(view.chart().labels(PVPieChartLayout::dimensions(400, 400), {}).empty());
    rows.set({});
    view.updateForDataSource();
    EXPECT_FALSE(drawn());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(view.selectedIndex(), -1);
}

// A pie of no radius places no labels: their search outwards would never end.
TEST_F(PVPieChartViewTest, TinyAndEmptyViewsDrawAndEnd) {
    view.setDataSource(&rows);
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.draw(painter, QSizeF(12, 12));
    view.draw(painter, QSizeF(0, 0));
    // For the sizes without an area the test asks only that draw() returns; the one pixel checked
    // below comes from the 12 by 12 pie.
    view.draw(painter, QSizeF(0, 12));
    painter.end();
    EXPECT_NE(image.pixelColor(6, 6).alpha(), 0);
}

// The chart prints on one page whatever the number of rows, the total on the page's last line.
TEST_F(PVPieChartViewTest, AChartPrintsOnOnePageWithItsTotalAtTheBottom) {
    std::vector<std::pair<std::string, double>> many;
    QStandardItemModel model(30, 2);
    for (int i = 0; i < 30; ++i) {
        // The amounts run from 30 down to 1 and add up to 30 * 31 / 2 = 465, the figure in the
        // summary.
        many.emplace_back("Item" + std::to_string(i), 30.0 - i);
        model.setItem(i, 0, new QStandardItem(QString("Cell%1").arg(i)));
    }
    rows.set(many);
    QTableView table;
    table.setModel(&model);
    FKChartPrintingView chart(table, {"Expense by Category", "All accounts"});
    chart.setPieChartDataSource(&rows);
    chart.setSummary("Total: $ 465.00");
    QPrinter printer;
    FKPrintOperation::setUpPrinter(printer, QLocale(QLocale::English, QLocale::UnitedStates));
    QString pdf = toQString(folder.file("chart.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(chart.print(printer));

    EXPECT_EQ(PdfText::pageCount(pdf), 1);
    auto words = PdfText::words(pdf);
    const PdfText::Word* total = PdfText::find(words, "Total:");
    ASSERT_NE(total, nullptr);
    // Letter paper is 792 points high. Less the bottom margin of 72 and 15 for the line, the total
    // should start near 705.
    EXPECT_NEAR(total->yMin, 792 - 15 - 72, 3);
    // The line ends at the right margin: 612 - 72 = 540.
    EXPECT_NEAR(PdfText::line(words, 1, total->yMin, 1).back().xMax, 540, 1);
    EXPECT_NE(PdfText::find(words, "Item0"), nullptr);
    EXPECT_NE(PdfText::find(words, "Page"), nullptr);
    EXPECT_EQ(PdfText::find(words, "Cell0"), nullptr); // the table's rows are not printed
    // The labels in the titles' family: no other font family on the page.
    QString fonts = PdfText::fonts(pdf);
    EXPECT_TRUE(fonts.contains("NimbusSans")) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains("DejaVu")) << fonts.toStdString();
}
} // namespace
