#include "FKRowBands.h"

#include <algorithm>
#include <cmath>

std::vector<FKRowBands::Band> FKRowBands::bands(Clip clip, double fullRowHeight, double boundsHeight) {
    std::vector<Band> bands;
    if (fullRowHeight <= 0) return bands;
    // The first band that reaches into the clip; the ones above it are not painted.
    auto first = static_cast<long long>(std::max(0.0, std::floor(clip.top / fullRowHeight)));
    for (long long row = first;; ++row) {
        double top = static_cast<double>(row) * fullRowHeight;
        if (top > boundsHeight || top >= clip.bottom) break;
        if (top + fullRowHeight > clip.top) bands.push_back({top, fullRowHeight, row % 2 == 0});
    }
    return bands;
}
