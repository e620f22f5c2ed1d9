#pragma once

#include "FKRect.h"

#include <functional>
#include <string>
#include <vector>

// The geometry of a pie chart of report rows: one wedge per row, in row order clockwise from the top,
// a share of the circle as large as the row's share of the total; a label with a bullet per wedge,
// moved outwards when it would cover an earlier one; and which wedge lies under a point. Angles are
// degrees from the positive x axis towards the positive y axis, y growing downwards, so 270 points up.
class PVPieChartLayout {
public:
    static constexpr double kMinR = 0.6;        // the bullets' radius, a fraction of the pie's
    static constexpr double kMaxR = 0.95;       // the largest radius tried for a label that collides
    static constexpr double kPixelsOverlap = 4; // how far labels may overlap
    static constexpr double kLabelGap = 4;      // between a bullet and its label
    static constexpr double kBulletDiameter = 4;
    static constexpr int kColorCount = 15;

    struct Row {
        std::string name;
        double amount = 0;
        std::string amountText;
    };
    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Size {
        double width = 0;
        double height = 0;
    };
    using Rect = FKRect;
    struct Dimensions {
        double height = 0;
        double width = 0;
        double diameter = 0;
        double radius = 0;
        double bulletRadius = 0;
        double leftMargin = 0;
        double topMargin = 0;
        Point center;
    };
    // Each angle reduced by 360 while above 360.
    struct Wedge {
        double startAngle = 0;
        double midAngle = 0;
        double endAngle = 0;
    };
    struct Label {
        std::string text;
        double fontSize = 0;
        Rect rect;
        Point bullet;
    };
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;
    };
    // The size of a text in a font of that size.
    using TextMeasure = std::function<Size(const std::string& text, double fontSize)>;

    // Without rows, or with a total of zero or none finite, there are no wedges and no labels.
    explicit PVPieChartLayout(std::vector<Row> rows = {});

    const std::vector<Row>& rows() const { return _rows; }
    float total() const { return _total; }
    const std::vector<Wedge>& wedges() const { return _wedges; }

    // The pie fills 0.8 of the bounds' smaller side, in their middle.
    static Dimensions dimensions(double width, double height);
    // Degrees from `from` to `to` in the direction of increasing angles, through 360 when `to` is smaller.
    static double sweep(double from, double to);
    // The point at `angle` degrees on the circle of `radius` around `center`.
    static Point pointAt(Point center, double radius, double angle);
    // Slice n's colour, n mod 15 of the table, each component the table's value / 256.
    static Color sliceColor(int n);

    // "name (amount) share%" for every wedge, in row order, placed as the chart draws them.
    std::vector<Label> labels(const Dimensions& dimensions, const TextMeasure& measure) const;
    // The first wedge, in row order, that holds the point, with its half-degree overlap of the next;
    // -1 for none.
    int wedgeAt(const Dimensions& dimensions, Point point) const;

private:
    Label placedLabel(const Dimensions& dimensions, size_t row, const TextMeasure& measure,
                      const std::vector<Rect>& earlier) const;

    std::vector<Row> _rows;
    float _total = 0;
    std::vector<Wedge> _wedges;
};
