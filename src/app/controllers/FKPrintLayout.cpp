#include "FKPrintLayout.h"

#include <algorithm>
#include <cmath>

FKPrintLayout::FKPrintLayout(Paper paper, int titleLineCount, int rowCount, bool hasSummary)
    : _paper(paper), _titleLineCount(std::max(titleLineCount, 0)), _rowCount(std::max(rowCount, 0)),
      _hasSummary(hasSummary) {
    // In double, then single precision, then truncated, as the lines were always counted.
    double room = (static_cast<double>(paper.height) - 2.0 * paper.topMargin - headerHeight()) / kLineHeight;
    float lines = static_cast<float>(room);
    _itemsPerPage = std::isfinite(lines) && lines >= 1.0f ? static_cast<int>(std::min(lines, 1.0e9f)) : 1;
}

int FKPrintLayout::pageCount() const {
    int items = itemCount();
    return std::max(1, items / _itemsPerPage + (items % _itemsPerPage != 0 ? 1 : 0));
}

FKPrintLayout::Rect FKPrintLayout::rectForPage(int page) const {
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
    return {0, top, _paper.width, _paper.height - top - _paper.topMargin - kLineHeight};
}

FKPrintLayout::Rect FKPrintLayout::chartSummaryRect() const {
    return {_paper.leftMargin, _paper.height - kLineHeight - _paper.topMargin,
            _paper.width - 2.0 * _paper.leftMargin, kLineHeight};
}

std::vector<FKPrintLayout::Span> FKPrintLayout::columnSpans(const std::vector<double>& widths, double x,
                                                            double width) {
    float total = 0;
    for (double w : widths)
        total += static_cast<float>(w + kColumnGap);
    std::vector<Span> spans;
    spans.reserve(widths.size());
    float cursor = static_cast<float>(x);
    for (size_t i = 0; i < widths.size(); ++i) {
        double span =
            i + 1 == widths.size() ? width - (cursor - x) : width * (widths[i] / total) - kColumnGap;
        span = std::max(span, 0.0);
        spans.push_back({cursor, span});
        cursor = static_cast<float>(cursor + span + kColumnGap);
    }
    return spans;
}
