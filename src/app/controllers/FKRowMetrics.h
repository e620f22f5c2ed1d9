#pragma once

// The height of a table's rows for its font, in pixels.
class FKRowMetrics {
public:
    static constexpr double kMinimumRowHeight = 22.0;

    // The largest of 22, the font's line spacing, and leading + ascent + descent + a quarter of the
    // point size + 0.5. The descent is counted positive, as Qt gives it.
    static double rowHeight(double pointSize, double lineSpacing, double leading, double ascent,
                            double descent);
};
