/*
 * Paints a report's rows as pie wedges and turns mouse presses into a selection.
 * updateForDataSource is where the source is read: it sorts the rows and hands them to a
 * PVPieChartLayout, which both drawing and hit-testing then use. The layout works out wedges,
 * labels and which wedge lies under a point, while the code here supplies fonts, colours and Qt
 * paths. Dimensions are computed afresh from the size at hand each time, so the same chart can be
 * drawn at another size or on another device through draw.
 */
#include "PVPieChartView.h"

#include "PVPieChartDataSource.h"
#include "QtText.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
using Layout = PVPieChartLayout;

// Qt's angles turn the other way: the chart's angles, negated. Winding, so that a full disc's
// half-degree overlap with itself stays filled.
QPainterPath wedgePath(const Layout::Wedge& wedge, const Layout::Dimensions& d) {
    QRectF box(d.center.x - d.radius, d.center.y - d.radius, d.diameter, d.diameter);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Starts the path on the rim; without it the first arcTo would draw a line from the path's
    // origin at (0, 0).
    path.arcMoveTo(box, -wedge.startAngle);
    path.arcTo(box, -wedge.startAngle, -Layout::sweep(wedge.startAngle, wedge.midAngle));
    // The rim runs half a degree past the wedge's end: one ending at 90 degrees is filled to 90.5,
    // and the next wedge, painted later, covers the excess.
    path.arcTo(box, -wedge.midAngle, -Layout::sweep(wedge.midAngle, wedge.endAngle + 0.5));
    path.lineTo(d.center.x, d.center.y);
    path.closeSubpath();
    return path;
}

// The view's font, `size` units of the device high whatever the device's resolution.
QFont labelFont(QFont font, double size, const QPaintDevice* device) {
    // A point is 1/72 inch, so at 96 dpi a size of 12 gives 9 points, which is 12 device units
    // again.
    font.setPointSizeF(size * 72.0 / device->logicalDpiY());
    return font;
}

QColor sliceColor(size_t n) {
    // The palette repeats: wedge number kColorCount gets the colour of wedge 0.
    Layout::Color color = Layout::sliceColor(static_cast<int>(n % Layout::kColorCount));
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue));
}
} // namespace

PVPieChartView::PVPieChartView(QWidget* parent) : QWidget(parent) {}

PVPieChartView::~PVPieChartView() = default;

void PVPieChartView::setDataSource(const PVPieChartDataSource* source) {
    if (source == _dataSource) return;
    _dataSource = source;
    updateForDataSource();
}

void PVPieChartView::updateForDataSource() {
    // Without a source the list is empty, which clears the chart instead of leaving the old one.
    FKReportItem::List items = _dataSource ? _dataSource->items() : FKReportItem::List();
    // Nulls go before the sort, as the comparison and the row loop both dereference each item.
    std::erase(items, nullptr);
    // Stable, so items of equal amount keep the source's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->compareByAmount(*b) < 0; });
    std::vector<Layout::Row> rows;
    rows.reserve(items.size());
    // Full names, so that a wedge of a sub-category says whose ("Food:Groceries").
    for (const auto& item : items)
        rows.push_back({item->longName(), item->amount(), item->amountAsString()});
    _chart = Layout(std::move(rows));
    // The selection is a position, not an item: with four rows index 3 stays, with three it
    // becomes -1.
    if (_selectedIndex >= static_cast<int>(_chart.rows().size())) _selectedIndex = -1;
    update();
}

void PVPieChartView::draw(QPainter& painter, QSizeF size) const {
    Layout::Dimensions d = Layout::dimensions(size.width(), size.height());
    const auto& wedges = _chart.wedges();
    // Written as a negation so that a radius that is not a number also stops the drawing.
    if (!_dataSource || wedges.empty() || !(d.radius > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < wedges.size(); ++i)
        painter.fillPath(wedgePath(wedges[i], d), sliceColor(i));
    // Stroked after all the fills, or the neighbouring wedges would cover part of the outline.
    if (_selectedIndex >= 0 && _selectedIndex < static_cast<int>(wedges.size()))
        painter.strokePath(wedgePath(wedges[static_cast<size_t>(_selectedIndex)], d), QPen(Qt::blue, 2.0));
    drawLabels(painter, d);
    painter.restore();
}

void PVPieChartView::drawLabels(QPainter& painter, const Layout::Dimensions& dimensions) const {
    const QPaintDevice* device = painter.device();
    // Measures with the very font and device the text is drawn with below, so the rectangles fit
    // at any resolution.
    auto measure = [this, device](const std::string& text, double size) {
        QSizeF measured =
            QFontMetricsF(labelFont(font(), size, device), device).size(Qt::TextSingleLine, toQString(text));
        return Layout::Size{measured.width(), measured.height()};
    };
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    const double bulletRadius = Layout::kBulletDiameter / 2;
    for (const Layout::Label& label : _chart.labels(dimensions, measure)) {
        painter.setFont(labelFont(font(), label.fontSize, device));
        painter.drawText(QRectF(label.rect.x, label.rect.y, label.rect.width, label.rect.height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, toQString(label.text));
        painter.drawEllipse(QPointF(label.bullet.x, label.bullet.y), bulletRadius, bulletRadius);
    }
}

void PVPieChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, size());
}

void PVPieChartView::mousePressEvent(QMouseEvent* event) {
    if (!_dataSource || event->button() != Qt::LeftButton) return;
    QPointF point = event->position();
    // Uses the same dimensions as paintEvent, so the hit test agrees with what is on screen.
    _selectedIndex = _chart.wedgeAt(Layout::dimensions(width(), height()), {point.x(), point.y()});
    update();
}

void PVPieChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!_dataSource || event->button() != Qt::LeftButton) return;
    // Qt delivers the first press of a double-click to mousePressEvent, so the selection is
    // already up to date here; it may be -1.
    emit doubleClicked(this);
}
