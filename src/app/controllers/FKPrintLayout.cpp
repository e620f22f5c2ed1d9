/*
 * Computes where titles, rows, chart and columns go on paper. The constructor settles the rows per
 * page, on which pageCount and rectForItem rest. Pages lie below one another in one tall space,
 * each a paper height further down. Columns are separate: fitColumns stores the spans and whether
 * they fit, and has to be called again when the needs change.
 */
#include "FKPrintLayout.h"

#include <algorithm>
#include <cmath>

FKPrintLayout::FKPrintLayout(Paper paper, int titleLineCount, int rowCount, bool hasSummary)
    : _paper(paper), _titleLineCount(std::max(titleLineCount, 0)), _rowCount(std::max(rowCount, 0)),
      _hasSummary(hasSummary) {
    // In double, then single precision, then truncated, as the lines were always counted.
    double room = (static_cast<double>(paper.height) - 2.0 * paper.topMargin - headerHeight()) / kLineHeight;
    float lines = static_cast<float>(room);
    // Keeps at least one line per page even when the paper has no room or the result is not
    // finite, since the count is used as a divisor. The cap at 1.0e9 keeps the cast within int.
    _itemsPerPage = std::isfinite(lines) && lines >= 1.0f ? static_cast<int>(std::min(lines, 1.0e9f)) : 1;
}

int FKPrintLayout::pageCount() const {
    int items = itemCount();
    // Rounds up without floating point: 45 items at 20 a page give 2 full pages plus 1, so 3. No
    // items still give one page.
    return std::max(1, items / _itemsPerPage + (items % _itemsPerPage != 0 ? 1 : 0));
}

FKPrintLayout::Rect FKPrintLayout::rectForPage(int page) const {
    // Pages count from 1 here but from 0 in rectForPageHeader: with paper 800 high, page 2 here
    // and page 1 there both start from 800.
    return {0, (page - 1) * static_cast<double>(_paper.height), _paper.width, _paper.height};
}

FKPrintLayout::Rect FKPrintLayout::rectForPageHeader(int page) const {
    return {_paper.leftMargin, page * static_cast<double>(_paper.height) + _paper.topMargin,
            _paper.width - 2.0 * _paper.leftMargin, headerHeight()};
}

FKPrintLayout::Rect FKPrintLayout::rectForItem(int item) const {
    double y = pageOfItem(item) * static_cast<double>(_paper.height) + _paper.topMargin + headerHeight() +
               (item % _itemsPerPage) * kLineHeight;
    return {_paper.leftMargin, y, _paper.width - 2.0 * _paper.leftMargin, kLineHeight};
}

FKPrintLayout::Rect FKPrintLayout::chartRect() const {
    double top = headerHeight() + _paper.topMargin;
    // Ends exactly where chartSummaryRect begins, one line above the bottom margin, so a change to
    // one needs the same change in the other.
    return {0, top, _paper.width, _paper.height - top - _paper.topMargin - kLineHeight};
}

FKPrintLayout::Rect FKPrintLayout::chartSummaryRect() const {
    return {_paper.leftMargin, _paper.height - kLineHeight - _paper.topMargin,
            _paper.width - 2.0 * _paper.leftMargin, kLineHeight};
}

bool FKPrintLayout::fitColumns(const std::vector<ColumnNeed>& needs) {
    _columnSpans = fittedSpans(needs, _paper.width - 2.0 * _paper.leftMargin, _columnsFit);
    return _columnsFit;
}

namespace {
using ColumnNeed = FKPrintLayout::ColumnNeed;

double sum(const std::vector<double>& widths) {
    double total = 0;
    for (double width : widths)
        total += width;
    return total;
}

// Takes up to `shortage` from the columns that `gives`, each in proportion to what it can give
// above `floor`; answers what is still short.
double shrink(std::vector<double>& widths, const std::vector<ColumnNeed>& needs, double shortage,
              bool (*gives)(const ColumnNeed&), double (*floor)(const ColumnNeed&)) {
    double givable = 0;
    for (size_t i = 0; i < needs.size(); ++i)
        if (gives(needs[i])) givable += std::max(0.0, widths[i] - floor(needs[i]));
    if (givable <= 0 || shortage <= 0) return shortage;
    // With 30 and 10 to give and 20 short, part is 0.5, so the columns lose 15 and 5 and nothing
    // stays short. The limit of 1 keeps them from going below their floor.
    double part = std::min(1.0, shortage / givable);
    for (size_t i = 0; i < needs.size(); ++i)
        if (gives(needs[i])) widths[i] -= part * std::max(0.0, widths[i] - floor(needs[i]));
    return shortage - part * givable;
}
} // namespace

std::vector<FKPrintLayout::Span> FKPrintLayout::fittedSpans(const std::vector<ColumnNeed>& needs,
                                                            double width, bool& fits) {
    std::vector<double> widths;
    for (const ColumnNeed& need : needs)
        widths.push_back(std::max(0.0, need.width));
    // There is one gap fewer than there are columns; the max keeps the unsigned subtraction from
    // wrapping when there are none.
    double room = width - kColumnGap * static_cast<double>(std::max<size_t>(needs.size(), 1) - 1);
    double shortage = sum(widths) - room;
    // Empty columns give way first, down to nothing, before text in other columns is cut. A
    // negative shortage is spare room and passes through shrink unchanged.
    shortage = shrink(
        widths, needs, shortage, [](const ColumnNeed& n) { return n.empty; },
        [](const ColumnNeed&) { return 0.0; });
    // Next come the elidable columns with content, down to kLeastElided or to their own width if
    // that is smaller.
    shortage = shrink(
        widths, needs, shortage, [](const ColumnNeed& n) { return n.elidable && !n.empty; },
        [](const ColumnNeed& n) { return std::min(n.width, kLeastElided); });
    // Decided before the last squeeze, so columns pressed below kLeastElided count as not fitting.
    // The tolerance absorbs rounding.
    fits = shortage <= 1e-9;
    // Last resort, down to zero. Columns that are neither empty nor elidable keep their width, so
    // the total may still exceed the room.
    shrink(
        widths, needs, shortage, [](const ColumnNeed& n) { return n.elidable; },
        [](const ColumnNeed&) { return 0.0; });
    // Subtracting the negative shortage widens the columns: -30 over three elidable ones adds 10
    // to each. With no elidable column the last one takes it all.
    if (shortage < 0 && !widths.empty()) {
        std::vector<size_t> takers;
        for (size_t i = 0; i < needs.size(); ++i)
            if (needs[i].elidable) takers.push_back(i);
        if (takers.empty()) takers.push_back(widths.size() - 1);
        for (size_t i : takers)
            widths[i] -= shortage / static_cast<double>(takers.size());
    }
    std::vector<Span> spans;
    double cursor = 0;
    for (double span : widths) {
        spans.push_back({cursor, span});
        cursor += span + kColumnGap;
    }
    return spans;
}
