#pragma once

#include "PVPeriodGroupView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The report tab as its controller sees it.
class PVReportView : public PVPeriodGroupView {
public:
    using AccountItems = std::vector<std::pair<std::string, int64_t>>;

    // The accounts after "All" and a separator, each with its identifier; `chosen` 0 shows "All".
    virtual void setAccountItems(const AccountItems& accounts, int64_t chosen) = 0;
    // The selected row of the table of a grouping; -1 for none or another grouping.
    virtual int selectedRow(int groupBy) const = 0;
    // The selected wedge of the chart, in the order of items(); -1 for none.
    virtual int selectedWedge() const = 0;
    // The rows, the total or the choices changed.
    virtual void reportChanged() = 0;
};
