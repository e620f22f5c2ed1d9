#pragma once

#include "FKReportItem.h"

// What a pie chart shows: the rows of a report.
class PVPieChartDataSource {
public:
    virtual ~PVPieChartDataSource() = default;
    virtual FKReportItem::List items() const = 0;
};
