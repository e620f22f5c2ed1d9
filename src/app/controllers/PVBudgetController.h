#pragma once

#include "PVPeriodGroupController.h"

class PVBudgetView;

// The budget tab: per payee, category or class of all accounts the actual amount, the budget for the
// period and the difference, and a sheet that edits a row's monthly budget.
class PVBudgetController : public PVPeriodGroupController {
public:
    static constexpr const char* kPeriodKey = "DefaultBudgetPeriodKey";
    static constexpr const char* kShowEmptyKey = "DefaultBudgetShowEmptyKey";
    static constexpr const char* kGroupKey = "DefaultBudgetGroupKey";

    // What the sheet shows of a monthly budget: an amount that is never negative, and whether it is a
    // withdrawal. Expense budgets are stored negative, like expense transactions.
    struct SheetValues {
        double amount;
        bool withdrawal;
        bool operator==(const SheetValues&) const = default;
    };
    static SheetValues sheetValues(double budget);
    static double budgetFromSheet(const SheetValues& values);

    PVBudgetController(UserDefaults& defaults, PVBudgetView& view);

    // At every activation of the tab: the stored choices of the budget view, without recalculating;
    // answers YES.
    bool initializeForFirstReport() override;
    void updateBudgets();
    void updateSelf() override { updateBudgets(); }
    // The table's first amount column: the icon column comes first by category.
    int firstAmountColumn() const { return groupBy() == kByCategory ? 2 : 1; }

    void setPeriod(int period) override;
    void setShowEmptyItems(bool show) override;
    void setGroupBy(int groupBy) override;
    // The "<unassigned>" row is listed when it has a budget.
    bool includeEmptyUnassigned(const FKReportItem& item) const override;

    // The actual amount's column lists the row's transactions; any other opens the budget sheet.
    void handleDoubleClick(int row, const std::string& columnIdentifier);
    void editBudget();
    // The sheet's OK.
    void closeBudget(const SheetValues& values);

    std::string accountString() const override;
    std::string summary() const override;

protected:
    FKReportItem::Pointer detailItem() const override { return selectedItem(); }

private:
    FKReportItem::Pointer selectedItem() const;

    PVBudgetView& _view;
    FKReportItem::Pointer _editedItem;
};
