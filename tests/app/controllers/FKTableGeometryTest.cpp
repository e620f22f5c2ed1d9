#include "FKIconGrid.h"
#include "FKRowBands.h"
#include "FKRowMetrics.h"

#include <gtest/gtest.h>

namespace {
TEST(FKRowMetricsTest, TheLargestOfTheMinimumTheLineSpacingAndTheFontsOwnHeight) {
    struct Case {
        double size, lineSpacing, leading, ascent, descent, height;
    };
    const Case cases[] = {
        {13, 15, 0, 12, 3, 22.0}, // small fonts get 22
        {30, 35, 0, 28, 7, 43.0}, // 28 + 7 + 7.5 + 0.5
        {30, 50, 0, 28, 7, 50.0}, // a wide line spacing wins
        {20, 24, 2, 19, 5, 31.5}, // the leading counts too
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FKRowMetrics::rowHeight(c.size, c.lineSpacing, c.leading, c.ascent, c.descent),
                         c.height)
            << c.size << " " << c.lineSpacing;
}

TEST(FKRowBandsTest, BandsAlternateFromTheTopAndOnlyThoseInTheClipArePainted) {
    auto bands = FKRowBands::bands({0, 50}, 20, 1000);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_TRUE(bands[0].light);
    EXPECT_FALSE(bands[1].light);
    EXPECT_DOUBLE_EQ(bands[2].top, 40);

    // A clip lower down starts with the band that reaches into it, in its own colour.
    bands = FKRowBands::bands({65, 85}, 20, 1000);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[0].top, 60);
    EXPECT_FALSE(bands[0].light);
    EXPECT_TRUE(bands[1].light);

    // The last band starts at the bounds' height at most.
    bands = FKRowBands::bands({0, 1000}, 20, 50);
    EXPECT_EQ(bands.size(), 3u);
    EXPECT_TRUE(FKRowBands::bands({0, 100}, 0, 100).empty());
}

TEST(FKIconGridTest, TheIconUnderAPointRunsDownEachColumnAndStaysInTheGrid) {
    struct Case {
        double x, y;
        int index;
    };
    const Case cases[] = {
        {0, 0, 0},      {2 * 40 + 5, 3 * 40 + 5, 19},
        {319, 0, 56},   {0, 319, 7},
        {319, 319, 63}, {320, 320, 63} /* the last pixel edge */,
        {-3, -3, 0},    {1000, 5, 56},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FKIconGrid::indexAt(c.x, c.y, 320, 320), c.index) << c.x << "," << c.y;
}

TEST(FKIconGridTest, ChoosingTheSameIconAgainChangesNothing) {
    FKIconGrid grid;
    EXPECT_EQ(grid.selectedIndex(), -1);
    EXPECT_TRUE(grid.setSelectedIndex(19));
    EXPECT_FALSE(grid.setSelectedIndex(19));
    EXPECT_EQ(grid.selectedIndex(), 19);
}
} // namespace
