/*
 * Turns report rows into pie wedges, places their labels and finds the wedge under a point. The
 * constructor fixes the total and the angles once; everything measured in points depends on the
 * Dimensions passed in, so drawing and hit testing need the same ones. Labels are placed in row
 * order, each avoiding those before it. Without a usable total there are no wedges, so labels() is
 * empty and wedgeAt() answers -1.
 */
#include "PVPieChartLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// Less 360 as often as it stays above 360 (so 360 itself stays), in one step for the large angles that
// rows of mixed sign give.
double reduced(double angle) {
    // Written as a negation so that a NaN is returned as it is too. 450 becomes 90, while 720
    // leaves a rest of 0 and becomes 360.
    if (!(angle > 360)) return angle;
    double rest = std::fmod(angle, 360.0);
    return rest == 0 ? 360 : rest;
}

// As the platform's rectangles meet: with some area in common; an empty rectangle meets none.
bool intersects(const PVPieChartLayout::Rect& a, const PVPieChartLayout::Rect& b) {
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
    // The strict comparisons let rectangles that merely touch count as apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool intersectsList(const std::vector<PVPieChartLayout::Rect>& rects, const PVPieChartLayout::Rect& rect) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const auto& other) { return intersects(rect, other); });
}

std::string trimmed(const std::string& name) {
    size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// Rounded half up and truncated; rows of mixed sign may give shares beyond an int.
int share(double fraction) {
    // A fraction of 0.125 gives 13.0 and so 13; 0.333 gives 33.8 and so 33. The clamp comes before
    // the cast, because converting a double beyond the range of int is undefined.
    return static_cast<int>(std::clamp(fraction * 100 + 0.5, -1.0e9, 1.0e9));
}
} // namespace

PVPieChartLayout::PVPieChartLayout(std::vector<Row> rows) : _rows(std::move(rows)) {
    for (const Row& row : _rows)
        _total = static_cast<float>(_total + row.amount);
    // A zero total would divide by zero below. Amounts of mixed sign can cancel out to it.
    if (_total == 0 || !std::isfinite(_total)) return;
    // Amounts 1 and 3 give a first wedge from 270 to 360 with its middle at 315. The second runs
    // from 360 to 630 and is stored as 360, 135 and 270.
    double start = 270;
    for (const Row& row : _rows) {
        double end = start + row.amount / _total * 360;
        if (!std::isfinite(end)) {
            // One angle that is not finite drops the wedges already made, so the chart is never
            // partly filled.
            _wedges.clear();
            return;
        }
        // The angles are reduced after the wedge is placed; the next starts where this one ends.
        _wedges.push_back({reduced(start), reduced((start + end) / 2), reduced(end)});
        start = end;
    }
}

PVPieChartLayout::Dimensions PVPieChartLayout::dimensions(double width, double height) {
    Dimensions d;
    d.height = height;
    d.width = width;
    // A 200 by 100 area gives a diameter of 80, a radius of 40, margins of 60 and 10, and the
    // center (100, 50).
    d.diameter = 0.8 * std::min(width, height);
    d.radius = d.diameter * 0.5;
    d.bulletRadius = d.radius * kMinR;
    d.leftMargin = (width - d.diameter) * 0.5;
    d.topMargin = (height - d.diameter) * 0.5;
    d.center = {d.radius + d.leftMargin, d.radius + d.topMargin};
    return d;
}

double PVPieChartLayout::sweep(double from, double to) {
    double degrees = to - from;
    // From 350 to 10 the difference is -340, which becomes a sweep of 20 across the zero angle.
    return degrees < 0 ? degrees + 360 : degrees;
}

PVPieChartLayout::Point PVPieChartLayout::pointAt(Point center, double radius, double angle) {
    double radians = std::numbers::pi * angle / 180;
    // Angle 270 points towards smaller y: radius 40 around (100, 50) gives (100, 10).
    return {center.x + radius * std::cos(radians), center.y + radius * std::sin(radians)};
}

PVPieChartLayout::Color PVPieChartLayout::sliceColor(int n) {
    static constexpr std::array<std::array<int, 3>, kColorCount> kTable{{
        {153, 153, 255},
        {204, 153, 255},
        {255, 153, 255},
        {255, 153, 153},
        {255, 204, 153},
        {255, 255, 153},
        {204, 255, 153},
        {153, 255, 153},
        {153, 255, 255},
        {153, 204, 255},
        {255, 51, 204},
        {255, 153, 51},
        {204, 255, 51},
        {51, 255, 153},
        {51, 204, 255},
    }};
    // The second remainder keeps the index in range for negative n, so -1 picks the last color.
    const auto& entry = kTable[static_cast<size_t>((n % kColorCount + kColorCount) % kColorCount)];
    return {entry[0] / 256.0, entry[1] / 256.0, entry[2] / 256.0};
}

std::vector<PVPieChartLayout::Label> PVPieChartLayout::labels(const Dimensions& dimensions,
                                                              const TextMeasure& measure) const {
    std::vector<Label> labels;
    if (_wedges.empty() || !(dimensions.radius > 0) || !std::isfinite(dimensions.radius)) return labels;
    std::vector<Rect> placed;
    placed.reserve(_wedges.size());
    for (size_t row = 0; row < _wedges.size(); ++row) {
        labels.push_back(placedLabel(dimensions, row, measure, placed));
        placed.push_back(labels.back().rect);
    }
    return labels;
}

PVPieChartLayout::Label PVPieChartLayout::placedLabel(const Dimensions& dimensions, size_t row,
                                                      const TextMeasure& measure,
                                                      const std::vector<Rect>& earlier) const {
    const double r = dimensions.radius;
    const Point center = dimensions.center;
    double fraction = _rows[row].amount / _total;
    Label label;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%2d%%", share(fraction));
    label.text = trimmed(_rows[row].name) + " (" + _rows[row].amountText + ") " + percent;
    // The font grows with the chart and with the row's share: radius 115 and a share of 0.2 give 5
    // + 1 = 6. The lower bound matters for small charts and negative shares.
    label.fontSize = std::max(1.0, static_cast<float>(r / 23) + fraction * 5);
    Size size = measure(label.text, label.fontSize);

    auto placeAt = [&](double radius) {
        label.bullet = pointAt(center, radius, _wedges[row].midAngle);
        // The text lies on the outer side of its bullet: it ends kLabelGap before a bullet left of
        // the center and otherwise starts kLabelGap after it.
        double x =
            label.bullet.x < center.x ? label.bullet.x - size.width - kLabelGap : label.bullet.x + kLabelGap;
        label.rect = {x, label.bullet.y - size.height / 2, size.width, size.height};
    };
    auto collides = [&] {
        const Rect& rect = label.rect;
        // The tested rectangle is shrunk on all sides, so labels may overlap slightly at the
        // edges. One shrunk to nothing collides with none.
        return intersectsList(earlier, {rect.x + kPixelsOverlap, rect.y + kPixelsOverlap,
                                        rect.width - 2 * kPixelsOverlap, rect.height - 2 * kPixelsOverlap});
    };
    // The bullets' circle is tried first, and the search below runs only when that place is taken.
    placeAt(r * kMinR);
    if (!collides()) return label;
    // Outwards from near the rim, inwards by a fiftieth of the radius, down to the bullets' circle;
    // with no free place the last one tried stays.
    const double step = -r / 50;
    for (double radius = r * kMaxR + step; radius >= r * kMinR; radius += step) {
        placeAt(radius);
        if (!collides()) break;
    }
    return label;
}

int PVPieChartLayout::wedgeAt(const Dimensions& dimensions, Point point) const {
    double dx = point.x - dimensions.center.x;
    double dy = point.y - dimensions.center.y;
    if (std::hypot(dx, dy) > dimensions.radius) return -1;
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    for (size_t i = 0; i < _wedges.size(); ++i) {
        const Wedge& wedge = _wedges[i];
        // The sweep is added up in two halves because a single wedge starts and ends at 270, and a
        // direct sweep would lose the full turn. With its middle at 90 the halves give 180 +
        // 180.5, which the test for 360 accepts.
        double extent = sweep(wedge.startAngle, wedge.midAngle) + sweep(wedge.midAngle, wedge.endAngle + 0.5);
        double offset = std::fmod(angle - wedge.startAngle, 360.0);
        // atan2 answers between -180 and 180, so the offset from the start may be negative and is
        // brought into 0 to 360.
        if (offset < 0) offset += 360;
        // The extra half degree reaches into the next wedge; there the lower row wins.
        if (offset <= extent || extent >= 360) return static_cast<int>(i);
    }
    return -1;
}
