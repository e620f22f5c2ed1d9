#pragma once

// The choice in the grid of the 64 account and category icons, 8 by 8, numbered down each column
// first: icon = column × 8 + row.
class FKIconGrid {
public:
    static constexpr int kSide = 8;
    static constexpr int kIconCount = kSide * kSide;

    // The icon under a point of a grid of that size; a point on or past an edge counts as the cell
    // at that edge, so the last pixel of the grid is icon 63, not 64.
    static int indexAt(double x, double y, double width, double height);

    // -1 when none is chosen.
    int selectedIndex() const { return _selectedIndex; }
    // Whether the choice changed, which is when the grid needs painting again.
    bool setSelectedIndex(int index);

private:
    int _selectedIndex = -1;
};
