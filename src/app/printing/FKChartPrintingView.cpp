/*
 * Prints a chart by giving a pie chart view a painter and a size, without showing that view on
 * screen. Titles, text drawing and the page loop come from FKPrintingView; just the content of the
 * page differs.
 */
#include "FKChartPrintingView.h"

#include "PVPieChartView.h"

#include <QPainter>

FKChartPrintingView::FKChartPrintingView(const QTableView& table, QStringList titleLines)
    : FKPrintingView(table, std::move(titleLines)), _pieChartView(std::make_unique<PVPieChartView>()) {
    // The labels in the titles' family: one family on the page.
    _pieChartView->setFont(printFont());
}

FKChartPrintingView::~FKChartPrintingView() = default;

void FKChartPrintingView::setPieChartDataSource(const PVPieChartDataSource* source) {
    _pieChartView->setDataSource(source);
}

void FKChartPrintingView::drawPage(QPainter& painter, const FKPrintLayout& layout, int page) const {
    drawTitles(painter, layout, page);
    FKPrintLayout::Rect chart = layout.chartRect();
    painter.save();
    // The chart is given a size but no position, so the painter's origin moves to its corner;
    // restore() puts it back before the summary is placed in page coordinates.
    painter.translate(chart.x, chart.y);
    _pieChartView->draw(painter, QSizeF(chart.width, chart.height));
    painter.restore();
    FKPrintLayout::Rect summary = layout.chartSummaryRect();
    drawText(painter, QRectF(summary.x, summary.y, summary.width, summary.height), this->summary(), true,
             true);
}
