#pragma once

#include "PVPieChartLayout.h"

#include <QWidget>

class PVPieChartDataSource;

// A report's rows as a pie chart, largest amount first, clockwise from the top, each wedge with its
// label and bullet. A click selects the wedge under it (outlined in blue) or none; a double-click
// asks for the selected wedge's details. It draws the rows it read at its last update.
class PVPieChartView : public QWidget {
    Q_OBJECT
public:
    explicit PVPieChartView(QWidget* parent = nullptr);
    ~PVPieChartView() override;

    // Not owned. Another source is read at once.
    void setDataSource(const PVPieChartDataSource* source);
    // Reads the source's rows again; a selection beyond them is cleared.
    void updateForDataSource();
    const PVPieChartLayout& chart() const { return _chart; }
    // -1 for none.
    int selectedIndex() const { return _selectedIndex; }

    // Draws the chart in a box of `size` at the painter's origin; nothing without a source or wedges.
    void draw(QPainter& painter, QSizeF size) const;

signals:
    void doubleClicked(PVPieChartView* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawLabels(QPainter& painter, const PVPieChartLayout::Dimensions& dimensions) const;

    const PVPieChartDataSource* _dataSource = nullptr;
    PVPieChartLayout _chart;
    int _selectedIndex = -1;
};
