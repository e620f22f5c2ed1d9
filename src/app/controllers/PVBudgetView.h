#pragma once

#include "PVPeriodGroupView.h"

#include <string>

// The budget tab as its controller sees it.
class PVBudgetView : public PVPeriodGroupView {
public:
    virtual void setNameColumnTitle(const std::string& title) = 0;
    // Shown as the first column; nothing when it is already so.
    virtual void showIconColumn(bool show) = 0;
    // The rows and totals changed: reload, and align the totals with the columns from `firstAmountColumn`.
    virtual void budgetsChanged(int firstAmountColumn) = 0;
    // -1 for none.
    virtual int selectedRow() const = 0;
    // Opens the budget sheet; OK calls closeBudget with what it holds then.
    virtual void showBudgetSheet(const std::string& description, double amount, bool withdrawal) = 0;
};
