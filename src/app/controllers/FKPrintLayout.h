#pragma once

#include "FKRect.h"

#include <vector>

// Where the parts of a printed table lie. The pages stand one below the other, each the paper's size:
// a header (the title lines and three more lines: the column titles 45 points down, a rule at 67.5),
// then lines of 15 points, the rows and, after them, an empty line and the summary. Units are
// points; y grows downwards. The right and bottom margins equal the left and top ones.
class FKPrintLayout {
public:
    static constexpr double kLineHeight = 15.0;
    static constexpr double kColumnTitlesOffset = 45.0;
    static constexpr double kRuleOffset = 67.5;
    static constexpr double kColumnGap = 3.0;
    // An elidable column keeps this much while any other column can give room.
    static constexpr double kLeastElided = 40.0;

    struct Paper {
        float width = 0;
        float height = 0;
        float leftMargin = 0;
        float topMargin = 0;
    };
    using Rect = FKRect;
    struct Span {
        double x = 0;
        double width = 0;
    };
    // What a printed column needs: the width of its widest text (its title included), whether its
    // texts may be cut (names and memos), and whether it shows nothing in any row.
    struct ColumnNeed {
        double width = 0;
        bool elidable = false;
        bool empty = false;
    };

    FKPrintLayout(Paper paper, int titleLineCount, int rowCount, bool hasSummary);

    const Paper& paper() const { return _paper; }
    double headerHeight() const { return (_titleLineCount + 3) * kLineHeight; }
    // The lines under the header of a page; at least one, also where none fits.
    int itemsPerPage() const { return _itemsPerPage; }
    // The rows, and two more with a summary.
    int itemCount() const { return _rowCount + (_hasSummary ? 2 : 0); }
    // At least one page, which holds the header alone when there is nothing else.
    int pageCount() const;
    // Page `page` counted from 1.
    Rect rectForPage(int page) const;
    // The header of page `page` counted from 0.
    Rect rectForPageHeader(int page) const;
    // Line `item` counted from 0: the rows, the empty line, the summary.
    Rect rectForItem(int item) const;
    // The page, counted from 0, that holds line `item`.
    int pageOfItem(int item) const { return item / _itemsPerPage; }

    // A chart prints on one page: the chart between the header and the summary on the page's last line.
    Rect chartRect() const;
    Rect chartSummaryRect() const;

    // Lays the columns out on a line between the margins; false when they do not fit even with the
    // elidable ones at their least (the columns are then squeezed further, the elidable ones first).
    bool fitColumns(const std::vector<ColumnNeed>& needs);
    bool columnsFit() const { return _columnsFit; }
    // The columns from the line's left edge, separated by the gap.
    const std::vector<Span>& columnSpans() const { return _columnSpans; }
    // Columns on a line `width` wide: each as wide as it needs, room to spare going to the elidable
    // ones (or else the last); short of room, empty columns give up theirs first, then the elidable
    // ones shrink in proportion to what they can give down to their least, then below it. `fits`
    // tells whether the last step was needed.
    static std::vector<Span> fittedSpans(const std::vector<ColumnNeed>& needs, double width, bool& fits);

private:
    Paper _paper;
    int _titleLineCount;
    int _rowCount;
    bool _hasSummary;
    int _itemsPerPage;
    std::vector<Span> _columnSpans;
    bool _columnsFit = true;
};
