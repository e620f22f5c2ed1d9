/*
 * Draws a table's alternating bands itself, beneath the rows, and keeps font, row height and
 * colours in step with the preferences. A change of preferences or palette leads to restyle, which
 * passes the current values through updateForPrefs to the single setters. The row height that
 * setTableFont stores in the vertical header is also the band height that drawBackground reads, so
 * bands and rows line up. A right click settles the selection first and then asks menuForRow for a
 * menu.
 */
#include "RVGeneralTableView.h"

#include "FKElidingDelegate.h"
#include "FKPreferencesCenter.h"
#include "FKRowBands.h"
#include "FKRowMetrics.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kDefaultPointSize = 13.0;

QFont systemFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kDefaultPointSize);
    return font;
}
} // namespace

RVGeneralTableView::RVGeneralTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setItemDelegate(new FKElidingDelegate(this));
    verticalHeader()->hide();
    // The header is hidden but still decides the row heights. Fixed keeps the user and the
    // contents from changing them, as the bands count on one height for all rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Titles keep the interface's font, as other windows' tables do: only the rows follow the
    // preferred font, so that a large font does not widen columns for their titles.
    horizontalHeader()->setFont(QApplication::font(horizontalHeader()));
    // Gives the table its font and row height now, since restyle does nothing until preferences
    // are set.
    setTableFont(std::nullopt);
}

void RVGeneralTableView::setPreferences(FKPreferencesCenter* preferences) {
    if (_preferences) disconnect(_preferences, nullptr, this, nullptr);
    _preferences = preferences;
    if (_preferences)
        connect(_preferences, &FKPreferencesCenter::preferencesChanged, this, &RVGeneralTableView::restyle);
    // Applies the present values at once instead of waiting for the next change.
    restyle();
}

void RVGeneralTableView::setTableFont(const std::optional<QFont>& chosen) {
    QFont font = chosen.value_or(systemFont());
    setFont(font);
    QFontMetricsF metrics(font);
    double height = FKRowMetrics::rowHeight(font.pointSizeF(), metrics.lineSpacing(), metrics.leading(),
                                            metrics.ascent(), metrics.descent());
    // Sections are whole pixels, so the height is rounded up to leave the text its room: 17.2
    // becomes 18.
    int rowHeight = static_cast<int>(std::ceil(height));
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
}

void RVGeneralTableView::setRowColors(const QList<QColor>& colors) {
    if (colors.size() >= 2) setCustomAlternatingRowColors(std::make_pair(colors[0], colors[1]));
}

void RVGeneralTableView::setCustomAlternatingRowColors(
    const std::optional<std::pair<QColor, QColor>>& colors) {
    _rowColors = colors;
    viewport()->update();
}

void RVGeneralTableView::setShowDecimals(bool show) {
    _showDecimals = show;
    viewport()->update();
}

void RVGeneralTableView::updateForPrefs(const std::optional<QFont>& font, const QList<QColor>& rowColors,
                                        bool showDecimals) {
    setRowColors(rowColors);
    setTableFont(font);
    setShowDecimals(showDecimals);
}

void RVGeneralTableView::restyle() {
    // A palette change can arrive before any preferences are set; the table then keeps the look it
    // has.
    if (!_preferences) return;
    auto [light, dark] = _preferences->rowColors(palette());
    updateForPrefs(_preferences->preferredFont(), {light, dark}, _preferences->showDecimals());
}

void RVGeneralTableView::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before the base class paints, because a widget takes
        // only one active painter at a time. The bands come first so that the rows are drawn over
        // them.
        QPainter painter(viewport());
        drawBackground(painter, event->rect());
    }
    QTableView::paintEvent(event);
}

// Bands of one row height from the table's top, light first, down to the viewport's bottom even
// below the last row; they scroll with the rows.
void RVGeneralTableView::drawBackground(QPainter& painter, const QRect& clip) {
    if (!_rowColors) return;
    painter.fillRect(clip, palette().color(QPalette::Base));
    double offset = verticalOffset();
    double rowHeight = verticalHeader()->defaultSectionSize();
    // The bands reach the end of the rows or the bottom of the viewport, whichever is lower: 3
    // rows of 20 pixels in an unscrolled viewport 200 high give 200, not 60.
    double bounds = std::max(rowHeight * (model() ? model()->rowCount() : 0), offset + viewport()->height());
    // Bands are worked out in table coordinates, so the scroll offset is added to the clip here
    // and taken off again when filling. QRect's bottom is its last pixel, hence the 1: a clip from
    // 0 to 19 at offset 50 covers 50 to 70.
    for (const auto& band :
         FKRowBands::bands({clip.top() + offset, clip.bottom() + 1 + offset}, rowHeight, bounds))
        painter.fillRect(QRectF(0, band.top - offset, viewport()->width(), band.height),
                         band.light ? _rowColors->first : _rowColors->second);
}

void RVGeneralTableView::contextMenuEvent(QContextMenuEvent* event) {
    int row = rowAt(event->pos().y());
    // Selecting comes before the menu opens, so that its actions find the clicked row selected.
    if (row >= 0) selectForMenu(row);
    // The call returns at once, without waiting for a choice, so the menu must outlive this
    // method.
    if (QMenu* menu = menuForRow(row)) menu->popup(event->globalPos());
}

void RVGeneralTableView::selectForMenu(int row) {
    // A click inside a selection of several rows keeps them all, so that the menu can act on the
    // whole selection.
    if (!selectionModel() || selectionModel()->isRowSelected(row, QModelIndex())) return;
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The row is ignored, so the same menu also opens below the last row.
QMenu* RVGeneralTableView::menuForRow(int /*row*/) {
    return _rowMenu;
}

void RVGeneralTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Only a palette change restyles. The font that restyle sets raises a change event of its own,
    // which passes through here without starting another round.
    if (event->type() == QEvent::PaletteChange) restyle();
}
