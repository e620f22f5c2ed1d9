#pragma once

#include "FKPrintingView.h"

#include <memory>

class PVPieChartDataSource;
class PVPieChartView;

// The print of a report as a pie chart: one page with the title lines, the chart between them and the
// summary on the page's last line; the table's columns and rows are not printed.
class FKChartPrintingView : public FKPrintingView {
public:
    FKChartPrintingView(const QTableView& table, QStringList titleLines);
    ~FKChartPrintingView() override;

    // Not owned; the chart shows its rows as they are now.
    void setPieChartDataSource(const PVPieChartDataSource* source);

    int pageCount(const FKPrintLayout&) const override { return 1; }

protected:
    void drawPage(QPainter& painter, const FKPrintLayout& layout, int page) const override;

private:
    std::unique_ptr<PVPieChartView> _pieChartView;
};
