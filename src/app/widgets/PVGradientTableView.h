#pragma once

#include "RVGeneralTableView.h"

// A table on a green-to-white gradient with the program's title image near its bottom edge; a right
// click always selects the row under the mouse alone.
class PVGradientTableView : public RVGeneralTableView {
    Q_OBJECT
public:
    explicit PVGradientTableView(QWidget* parent = nullptr);

protected:
    void drawBackground(QPainter& painter, const QRect& clip) override;
    void selectForMenu(int row) override;
};
