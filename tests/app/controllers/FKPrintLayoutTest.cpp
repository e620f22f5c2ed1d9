#include "FKPrintLayout.h"

#include <gtest/gtest.h>

namespace {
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
    EXPECT_DOUBLE_EQ(chart.height, 792 - 75 - 144 - 15);
    FKPrintLayout::Rect summary = layout.chartSummaryRect();
    EXPECT_DOUBLE_EQ(summary.x, 72);
    EXPECT_DOUBLE_EQ(summary.y, 792 - 15 - 72);
    EXPECT_DOUBLE_EQ(summary.width, 468);
}

TEST(FKPrintLayoutTest, ColumnsShareTheLineAndTheLastReachesTheRightEdge) {
    struct Case {
        const char* what;
        std::vector<double> widths;
        std::vector<FKPrintLayout::Span> spans;
    };
    // 468 points from x = 72; the total counts each column's width + 3.
    const Case cases[] = {
        {"three columns",
         {100, 50, 50},
         {{72, 468 * 100 / 209.0 - 3}, {295.9234, 468 * 50 / 209.0 - 3}, {407.8852, 132.1148}}},
        {"a column narrower than the gap stays at 0", {0, 100}, {{72, 0}, {75, 465}}},
        {"one column takes the line", {20}, {{72, 468}}},
        {"no columns", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto spans = FKPrintLayout::columnSpans(c.widths, 72, 468);
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].x, c.spans[i].x, 1e-3) << i;
            EXPECT_NEAR(spans[i].width, c.spans[i].width, 1e-3) << i;
        }
        if (!spans.empty()) {
            EXPECT_NEAR(spans.back().x + spans.back().width, 540, 1e-3);
        }
    }
}
TEST(FKPrintLayoutTest, ColumnsTooNarrowForTheirTextsTakeRoomFromTheOthers) {
    struct Case {
        const char* what;
        std::vector<double> widths; // of the spans, from x = 72 with gaps of 3
        std::vector<double> needs;
        std::vector<double> fitted;
    };
    const Case cases[] = {
        {"all fit: unchanged", {300, 80, 82}, {100, 50, 50}, {300, 80, 82}},
        {"the amounts take from the wide name", {400, 31, 31}, {100, 50, 50}, {362, 50, 50}},
        {"a column that would fall short in turn keeps its need",
         {300, 121, 41},
         {100, 120, 50},
         {292, 120, 50}},
        {"too narrow for all: shared by the needs", {100, 10, 10}, {120, 30, 90}, {60, 15, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FKPrintLayout::Span> spans;
        double x = 72;
        for (double width : c.widths) {
            spans.push_back({x, width});
            x += width + 3;
        }
        auto fitted = FKPrintLayout::fittedSpans(spans, c.needs);
        ASSERT_EQ(fitted.size(), c.fitted.size());
        x = 72;
        for (size_t i = 0; i < fitted.size(); ++i) {
            EXPECT_NEAR(fitted[i].x, x, 1e-6) << i;
            EXPECT_NEAR(fitted[i].width, c.fitted[i], 1e-6) << i;
            x += fitted[i].width + 3;
        }
        EXPECT_NEAR(fitted.back().x + fitted.back().width, spans.back().x + spans.back().width, 1e-6);
    }
}
} // namespace
