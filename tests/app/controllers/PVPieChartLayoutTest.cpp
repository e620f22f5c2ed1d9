#include "PVPieChartLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {
using Layout = PVPieChartLayout;

// Every character 6 points wide, every line 12 high, whatever the font.
Layout::Size fixedMeasure(const std::string& text, double) {
    return {6.0 * static_cast<double>(text.size()), 12};
}

Layout::Point at(const Layout::Dimensions& d, double radius, double angle) {
    return Layout::pointAt(d.center, radius, angle);
}

TEST(PVPieChartLayoutTest, WedgesRunClockwiseFromTheTopLargestShareFirst) {
    struct Case {
        const char* what;
        std::vector<double> amounts;
        std::vector<Layout::Wedge> wedges;
    };
    // A wedge starts where the one before it ended, the first at 270, and spans 360 times its
    // share, with angles brought back below 360. For 30 and 10 the first spans 270 degrees: its
    // middle is 270 + 135 = 405, kept as 45, and its end 540, kept as 180. The second runs from
    // 180 by 90 degrees to 270.
    const Case cases[] = {
        {"one row: a full disc, 630 kept as 270", {12}, {{270, 90, 270}}},
        {"30 and 10", {30, 10}, {{270, 45, 180}, {180, 225, 270}}},
        {"expenses divide by a negative total", {-30, -10}, {{270, 45, 180}, {180, 225, 270}}},
        {"a row of zero is a wedge of none", {10, 0}, {{270, 90, 270}, {270, 270, 270}}},
        {"no rows", {}, {}},
        {"a total of zero gives no angle", {0, 0}, {}},
        {"rows that cancel out", {5, -5}, {}},
        {"an amount that is no number", {std::numeric_limits<double>::quiet_NaN(), 10}, {}},
        {"an infinite amount", {std::numeric_limits<double>::infinity(), 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Layout::Row> rows;
        for (double amount : c.amounts)
            rows.push_back({"row", amount, "text"});
        Layout layout(rows);
        // An ASSERT, because the loop below indexes both lists and would read past the end if
        // their sizes differed.
        ASSERT_EQ(layout.wedges().size(), c.wedges.size());
        for (size_t i = 0; i < c.wedges.size(); ++i) {
            EXPECT_DOUBLE_EQ(layout.wedges()[i].startAngle, c.wedges[i].startAngle) << i;
            EXPECT_DOUBLE_EQ(layout.wedges()[i].midAngle, c.wedges[i].midAngle) << i;
            EXPECT_DOUBLE_EQ(layout.wedges()[i].endAngle, c.wedges[i].endAngle) << i;
        }
    }
}

TEST(PVPieChartLayoutTest, DimensionsCentreThePieInTheSmallerSide) {
    // The diameter is 0.8 of the smaller side, 0.8 * 400 = 320, and bullets sit at 0.6 of the
    // radius. The margins share out the rest: (500 - 320) / 2 = 90 and (400 - 320) / 2 = 40.
    Layout::Dimensions d = Layout::dimensions(500, 400);
    EXPECT_DOUBLE_EQ(d.diameter, 320);
    EXPECT_DOUBLE_EQ(d.radius, 160);
    EXPECT_DOUBLE_EQ(d.bulletRadius, 96);
    EXPECT_DOUBLE_EQ(d.leftMargin, 90);
    EXPECT_DOUBLE_EQ(d.topMargin, 40);
    EXPECT_DOUBLE_EQ(d.center.x, 250);
    EXPECT_DOUBLE_EQ(d.center.y, 200);
}

TEST(PVPieChartLayoutTest, LabelsShowNameAmountAndShareBesideTheirBullets) {
    Layout layout({{"  Food\t", -30, "$ -30.00"}, {"Auto", -10, "$ -10.00"}});
    Layout::Dimensions d = Layout::dimensions(400, 400);
    auto labels = layout.labels(d, fixedMeasure);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "Food ($ -30.00) 75%");
    EXPECT_EQ(labels[1].text, "Auto ($ -10.00) 25%");
    // The font size is a 23rd of the radius plus five points times the share: about 6.96 + 3.75 =
    // 10.71.
    EXPECT_NEAR(labels[0].fontSize, 160 / 23.0 + 0.75 * 5, 1e-6);

    // The first bullet lies right of the centre: its label begins 4 points after it; the second lies
    // left: its label ends 4 points before it. Both are centred on their bullet's height.
    Layout::Point right = at(d, 96, 45);
    EXPECT_NEAR(labels[0].bullet.x, right.x, 1e-9);
    EXPECT_NEAR(labels[0].rect.x, right.x + 4, 1e-9);
    EXPECT_NEAR(labels[0].rect.y, right.y - 6, 1e-9);
    Layout::Point left = at(d, 96, 225);
    // This text has 19 characters, so it is 114 points wide, and the rectangle begins 118 points
    // left of the bullet.
    EXPECT_NEAR(labels[1].rect.x + labels[1].rect.width, left.x - 4, 1e-9);
    EXPECT_NEAR(labels[1].rect.y, left.y - 6, 1e-9);
}

TEST(PVPieChartLayoutTest, SharesRoundHalfUpAndSmallFontsStayAtOnePoint) {
    Layout layout({{"a", 825, "x"}, {"b", 125, "y"}, {"c", 50, "z"}});
    // The radius here is 4, which gives row c about 0.17 + 0.05 * 5 = 0.42 points, raised to the
    // minimum of 1.
    Layout::Dimensions tiny = Layout::dimensions(10, 10);
    auto labels = layout.labels(tiny, fixedMeasure);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "a (x) 83%"); // 82.5 rounds up
    EXPECT_EQ(labels[2].text, "c (z)  5%"); // two places for the share
    EXPECT_NEAR(labels[0].fontSize, static_cast<float>(4 / 23.0) + 0.825 * 5, 1e-6);
    EXPECT_DOUBLE_EQ(labels[2].fontSize, 1.0);
}

TEST(PVPieChartLayoutTest, ALabelThatCoversAnEarlierOneMovesOutwards) {
    // Two thin wedges at the top: the third label would lie on the second.
    Layout layout({{"big", 98, "1"}, {"one", 1, "2"}, {"two", 1, "3"}});
    // The thin wedges have their middles at 264.6 and 268.2 degrees. At the bullet radius of 96
    // that is about 6 points apart, less than the 12 points of a line, so the labels collide.
    Layout::Dimensions d = Layout::dimensions(400, 400);
    auto labels = layout.labels(d, fixedMeasure);
    ASSERT_EQ(labels.size(), 3u);
    auto radiusOf = [&](const Layout::Label& label) {
        return std::hypot(label.bullet.x - d.center.x, label.bullet.y - d.center.y);
    };
    EXPECT_NEAR(radiusOf(labels[1]), 96, 1e-9);
    // The first radius tried, one fiftieth of the radius inside the rim's 0.95, is free.
    EXPECT_NEAR(radiusOf(labels[2]), 160 * 0.95 - 160 / 50.0, 1e-9);

    // Labels too tall to ever be free: the search ends, the last radius tried above the bullets' stays.
    auto tall = layout.labels(d, [](const std::string&, double) { return Layout::Size{40, 1000}; });
    ASSERT_EQ(tall.size(), 3u);
    // The search runs inwards in steps of 0.02 of the radius: 0.93, 0.91 and so on to 0.61. The
    // next, 0.59, would lie inside the bullets' 0.6.
    EXPECT_NEAR(radiusOf(tall[2]), 160 * 0.61, 1e-6);
}

TEST(PVPieChartLayoutTest, NoWedgesNoLabelsAndNoPieInNoRoom) {
    EXPECT_TRUE(
        Layout({{"a", 0, "x"}, {"b", 0, "y"}}).labels(Layout::dimensions(400, 400), fixedMeasure).empty());
    EXPECT_TRUE(Layout().labels(Layout::dimensions(400, 400), fixedMeasure).empty());
    EXPECT_TRUE(Layout({{"a", 1, "x"}}).labels(Layout::dimensions(0, 400), fixedMeasure).empty());
}

TEST(PVPieChartLayoutTest, TheFirstWedgeUnderAPointWithItsHalfDegreeOverlap) {
    Layout layout({{"a", 30, "x"}, {"b", 10, "y"}});
    Layout::Dimensions d = Layout::dimensions(400, 400);
    struct Case {
        const char* what;
        Layout::Point point;
        int wedge;
    };
    // The first wedge ends at 180 but answers up to 180.5, and the earlier wedge wins there, so
    // 180.3 still belongs to it and 180.7 does not. The radius is 160, between the two rim cases.
    const Case cases[] = {
        {"right of the centre", {330, 200}, 0},
        {"below the centre", {200, 330}, 0},
        {"upper left", {150, 110}, 1},
        {"a corner outside the pie", {5, 5}, -1},
        {"just past the first wedge's end, in its overlap", at(d, 100, 180.3), 0},
        {"past the overlap", at(d, 100, 180.7), 1},
        {"on the rim", at(d, 159.9, 300), 0},
        {"past the rim", at(d, 161, 300), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.wedgeAt(d, c.point), c.wedge) << c.what;
    EXPECT_EQ(Layout().wedgeAt(d, {200, 200}), -1);
    // A lone wedge starts and ends at 270, just as an empty one does, yet it has to be hit at 123
    // degrees.
    EXPECT_EQ(Layout({{"all", 5, "x"}}).wedgeAt(d, at(d, 50, 123)), 0);
}

TEST(PVPieChartLayoutTest, ArcsTurnTowardsLargerAnglesAndSliceColoursRepeatAfterFifteen) {
    // The sweep is end minus start, brought into the range from 0 up to 360: 90 - 270 = -180
    // becomes 180. Equal angles give 0, not a full turn.
    EXPECT_DOUBLE_EQ(Layout::sweep(270, 90), 180);
    EXPECT_DOUBLE_EQ(Layout::sweep(90, 270.5), 180.5);
    EXPECT_DOUBLE_EQ(Layout::sweep(45, 180.5), 135.5);
    EXPECT_DOUBLE_EQ(Layout::sweep(270, 270), 0);

    Layout::Color first = Layout::sliceColor(0);
    EXPECT_DOUBLE_EQ(first.red, 153 / 256.0);
    EXPECT_DOUBLE_EQ(first.blue, 0.99609375);
    Layout::Color again = Layout::sliceColor(15);
    EXPECT_DOUBLE_EQ(again.green, first.green);
    Layout::Color last = Layout::sliceColor(14);
    EXPECT_DOUBLE_EQ(last.red, 51 / 256.0);
    EXPECT_DOUBLE_EQ(last.green, 204 / 256.0);
}
} // namespace
