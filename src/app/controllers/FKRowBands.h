#pragma once

#include <vector>

// The alternating row bands a table paints behind its rows: bands of one full row height from the top,
// light first, as long as a band's top lies within the bounds; only those meeting the clip are painted.
class FKRowBands {
public:
    struct Band {
        double top;
        double height;
        bool light; // the first colour; the bands alternate light, dark, light, ...
    };
    // The vertical extent to paint, in the table's coordinates.
    struct Clip {
        double top;
        double bottom;
    };

    // Nothing for a row height that is not positive.
    static std::vector<Band> bands(Clip clip, double fullRowHeight, double boundsHeight);
};
