/*
 * Checks the arithmetic that divides printed lines into pages, without any printing. A layout is
 * built from a paper, a number of title lines, a number of rows and whether a summary follows, and
 * then only answers questions. The first test covers the counts, the second the rectangles of a
 * list, the third those of a chart.
 */
#include "FKPrintLayout.h"

#include <gtest/gtest.h>

namespace {
// Width and height, then the side margin and the margin at top and bottom.
constexpr FKPrintLayout::Paper kLetter{612, 792, 72, 72};
constexpr FKPrintLayout::Paper kA4{595, 842, 72, 72};

TEST(FKPrintLayoutTest, LinesAndPagesFollowThePaperTheTitlesAndTheSummary) {
    struct Case {
        const char* what;
        FKPrintLayout::Paper paper;
        int titles, rows;
        bool summary;
        double header;
        int perPage, items, pages;
    };
    // Lines are 15 high and the header takes 45 plus 15 for each title. Letter leaves 792 - 144 -
    // 75 = 573, and 573 / 15 = 38.2, so 38 whole lines. A summary adds two items, an empty line
    // and itself: 38 rows become 40 and need a second page.
    const Case cases[] = {
        {"letter: 38.2 lines", kLetter, 2, 40, true, 75, 38, 42, 2},
        {"a4: 41.5 lines", kA4, 2, 40, true, 75, 41, 42, 2},
        {"no summary, no extra lines", kLetter, 2, 40, false, 75, 38, 40, 2},
        {"a full page and the summary's two lines", kLetter, 2, 38, true, 75, 38, 40, 2},
        {"exactly full", kLetter, 2, 38, false, 75, 38, 38, 1},
        {"nothing still prints the header", kLetter, 2, 0, false, 75, 38, 0, 1},
        {"no room under the header: a line a page", kLetter, 60, 3, false, 945, 1, 3, 3},
        {"margins larger than the paper", {612, 792, 72, 500}, 2, 2, true, 75, 1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FKPrintLayout layout(c.paper, c.titles, c.rows, c.summary);
        EXPECT_DOUBLE_EQ(layout.headerHeight(), c.header);
        EXPECT_EQ(layout.itemsPerPage(), c.perPage);
        EXPECT_EQ(layout.itemCount(), c.items);
        EXPECT_EQ(layout.pageCount(), c.pages);
    }
}

// The pages stand one below the other; the rows begin under the header, 75 points below the top
// margin with two title lines, and go on at the same place of the next page.
TEST(FKPrintLayoutTest, RectanglesOfPagesHeadersAndLines) {
    FKPrintLayout layout(kLetter, 2, 40, true);
    auto expectRect = [](const FKPrintLayout::Rect& rect, double x, double y, double width, double height) {
        EXPECT_DOUBLE_EQ(rect.x, x);
        EXPECT_DOUBLE_EQ(rect.y, y);
        EXPECT_DOUBLE_EQ(rect.width, width);
        EXPECT_DOUBLE_EQ(rect.height, height);
    };
    expectRect(layout.rectForPage(2), 0, 792, 612, 792);
    expectRect(layout.rectForPageHeader(1), 72, 792 + 72, 468, 75);
    expectRect(layout.rectForItem(0), 72, 72 + 75, 468, 15);
    expectRect(layout.rectForItem(37), 72, 72 + 75 + 37 * 15, 468, 15);
    // Page 2: two rows, the empty line, the summary on the fourth line.
    expectRect(layout.rectForItem(38), 72, 792 + 72 + 75, 468, 15);
    // Item 41 is the summary: 41 - 38 = 3 lines down the second page, so 45 below its header.
    expectRect(layout.rectForItem(41), 72, 792 + 72 + 75 + 45, 468, 15);
    EXPECT_EQ(layout.pageOfItem(37), 0);
    EXPECT_EQ(layout.pageOfItem(41), 1);
}

TEST(FKPrintLayoutTest, AChartFillsThePageBetweenTheHeaderAndTheSummaryOnItsLastLine) {
    FKPrintLayout layout(kLetter, 2, 30, true);
    FKPrintLayout::Rect chart = layout.chartRect();
    EXPECT_DOUBLE_EQ(chart.x, 0);
    EXPECT_DOUBLE_EQ(chart.y, 75 + 72);
    EXPECT_DOUBLE_EQ(chart.width, 612);
    // Ends at 147 + 558 = 705, just where the summary line starts.
    EXPECT_DOUBLE_EQ(chart.height, 792 - 75 - 144 - 15);
    FKPrintLayout::Rect summary = layout.chartSummaryRect();
    EXPECT_DOUBLE_EQ(summary.x, 72);
    EXPECT_DOUBLE_EQ(summary.y, 792 - 15 - 72);
    EXPECT_DOUBLE_EQ(summary.width, 468);
}

} // namespace
