#pragma once

class PVPanelView;

// The splits sheet, as its controller sees it.
class FKSplitsView {
public:
    virtual ~FKSplitsView() = default;
    virtual PVPanelView& panelView() = 0;
    virtual void reloadRows() = 0;
    virtual void showTotals(double splitTotal, double remainder, double transactionTotal) = 0;
    virtual void selectRow(int row) = 0;
};
