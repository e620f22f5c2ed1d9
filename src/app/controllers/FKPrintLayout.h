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

    // The columns of a line that starts at `x` and is `width` wide, each as wide as its share of the
    // on-screen `widths` less the gap, never below 0; the last one reaches the right edge.
    static std::vector<Span> columnSpans(const std::vector<double>& widths, double x, double width);
    // The same line with each column at least as wide as it `needs` where the line has room for all:
    // the room comes from the columns wider than they need, in proportion to their widths. A line too
    // narrow for all is shared in proportion to the needs. The gaps and the line's ends stay.
    static std::vector<Span> fittedSpans(const std::vector<Span>& spans, const std::vector<double>& needs);

private:
    Paper _paper;
    int _titleLineCount;
    int _rowCount;
    bool _hasSummary;
    int _itemsPerPage;
};
