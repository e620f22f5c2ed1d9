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

std::vector<FKPrintLayout::Span> FKPrintLayout::fittedSpans(const std::vector<Span>& spans,
                                                            const std::vector<double>& needs) {
    double room = 0, needed = 0;
    bool fits = true;
    for (size_t i = 0; i < spans.size(); ++i) {
        room += spans[i].width;
        needed += needs[i];
        fits = fits && spans[i].width >= needs[i];
    }
    if (fits) return spans;
    std::vector<double> widths(spans.size());
    if (needed > room) {
        for (size_t i = 0; i < spans.size(); ++i)
            widths[i] = room * needs[i] / needed;
    } else {
        // A column given less than it needs gets its need; the others share what is left. Each pass
        // fixes at least one more column, so there are at most as many passes as columns.
        std::vector<bool> fixed(spans.size(), false);
        for (bool changed = true; changed;) {
            changed = false;
            double left = room, shared = 0;
            for (size_t i = 0; i < spans.size(); ++i)
                fixed[i] ? left -= needs[i] : shared += spans[i].width;
            for (size_t i = 0; i < spans.size(); ++i) {
                widths[i] = fixed[i] ? needs[i] : shared > 0 ? left * spans[i].width / shared : 0;
                if (!fixed[i] && widths[i] < needs[i]) fixed[i] = changed = true;
            }
        }
    }
    double given = 0;
    for (double width : widths)
        given += width;
    widths.back() += room - given; // the last column still reaches the line's end
    std::vector<Span> fitted;
    fitted.reserve(spans.size());
    double cursor = spans.empty() ? 0 : spans.front().x;
    for (double width : widths) {
        fitted.push_back({cursor, width});
        cursor += width + kColumnGap;
    }
    return fitted;
}
