#pragma once

#include "FKPrintingView.h"

// The print of a report or budget table: its rows as the table shows them.
class FKReportPrintingView : public FKPrintingView {
public:
    using FKPrintingView::FKPrintingView;
};
