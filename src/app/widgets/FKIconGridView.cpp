/*
 * Draws the icon grid and turns mouse presses into icon numbers. FKIconGrid holds the selection
 * and finds the icon under a point; this widget does the painting and sends iconChosen.
 */
#include "FKIconGridView.h"

#include "FKIconGrid.h"
#include "FKIcons.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kCellSize = 40;
}

FKIconGridView::FKIconGridView(QWidget* parent) : QWidget(parent), _grid(std::make_unique<FKIconGrid>()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

FKIconGridView::~FKIconGridView() = default;

int FKIconGridView::selectedIndex() const {
    return _grid->selectedIndex();
}

void FKIconGridView::setSelectedIndex(int index) {
    if (_grid->setSelectedIndex(index)) update();
}

QSize FKIconGridView::sizeHint() const {
    return {FKIconGrid::kSide * kCellSize, FKIconGrid::kSide * kCellSize};
}

// Icon numbers run down each column.
QRectF FKIconGridView::cellRect(int index) const {
    double width = static_cast<double>(this->width()) / FKIconGrid::kSide;
    double height = static_cast<double>(this->height()) / FKIconGrid::kSide;
    // The whole-number division must come first: with 8 to a side and cells of 40, index 10 is
    // column 1, row 2, so x is 40 and y is 80.
    return {index / FKIconGrid::kSide * width, index % FKIconGrid::kSide * height, width, height};
}

void FKIconGridView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (selectedIndex() >= 0)
        painter.fillRect(cellRect(selectedIndex()), palette().color(QPalette::Highlight));
    for (int index = 0; index < FKIconGrid::kIconCount; ++index) {
        QPixmap icon = FKIcons::iconForIndex(index);
        if (icon.isNull()) continue;
        QRectF cell = cellRect(index);
        // Leaves a margin: in a 40 by 40 cell the icon fits into 32 by 32, so one of 64 by 32 is
        // drawn as 32 by 16.
        QSizeF size = icon.deviceIndependentSize().scaled(cell.size() * 0.8, Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(cell.center());
        painter.drawPixmap(target, icon, QRectF(icon.rect()));
    }
}

void FKIconGridView::mousePressEvent(QMouseEvent* event) {
    QPointF point = event->position();
    int index = FKIconGrid::indexAt(point.x(), point.y(), width(), height());
    setSelectedIndex(index);
    // Sent even when the same icon is pressed again; a double click therefore sends it twice
    // before the window closes.
    emit iconChosen(index);
}

void FKIconGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    window()->close();
}
