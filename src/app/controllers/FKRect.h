#pragma once

// A rectangle of a layout, in points or pixels, y growing downwards.
struct FKRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
