/*
 * Turns a point into an icon number and remembers the chosen icon.
 */
#include "FKIconGrid.h"

#include <algorithm>

namespace {
int cell(double position, double extent) {
    if (extent <= 0) return 0;
    // With extent 160 a cell is 20: position 45 gives 2, and 160 gives 8, clamped to 7.
    int cell = static_cast<int>(position / (extent / FKIconGrid::kSide));
    return std::clamp(cell, 0, FKIconGrid::kSide - 1);
}
} // namespace

int FKIconGrid::indexAt(double x, double y, double width, double height) {
    return cell(x, width) * kSide + cell(y, height);
}

bool FKIconGrid::setSelectedIndex(int index) {
    if (index == _selectedIndex) return false;
    _selectedIndex = index;
    return true;
}
