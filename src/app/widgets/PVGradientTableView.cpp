#include "PVGradientTableView.h"

#include "FKIcons.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kTitleMargin = 10;
}

PVGradientTableView::PVGradientTableView(QWidget* parent) : RVGeneralTableView(parent) {
    viewport()->setAutoFillBackground(false);
}

// From the top down, as a gradient at 270 degrees runs; the title is centred across the clip,
// its lower edge 10 pixels above the clip's bottom.
void PVGradientTableView::drawBackground(QPainter& painter, const QRect& clip) {
    QLinearGradient gradient(clip.topLeft(), clip.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.734375f, 0.85546875f, 0.71484375f));
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(clip, gradient);
    QPixmap title = FKIcons::imageNamed("fenmark_title");
    if (title.isNull()) return;
    QSize size = title.deviceIndependentSize().toSize();
    painter.drawPixmap(
        QPoint(clip.center().x() - size.width() / 2, clip.bottom() - kTitleMargin - size.height()), title);
}

void PVGradientTableView::selectForMenu(int row) {
    selectionModel()->setCurrentIndex(model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
