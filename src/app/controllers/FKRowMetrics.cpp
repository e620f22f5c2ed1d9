/*
 * Computes a row height as the largest of a fixed minimum and two font-based heights.
 */
#include "FKRowMetrics.h"

#include <algorithm>

double FKRowMetrics::rowHeight(double pointSize, double lineSpacing, double leading, double ascent,
                               double descent) {
    // Line spacing 15, leading 0, ascent 12, descent 3 and point size 12 give 18.5, so the minimum
    // of 22 wins.
    return std::max({kMinimumRowHeight, lineSpacing, leading + ascent + descent + 0.25 * pointSize + 0.5});
}
