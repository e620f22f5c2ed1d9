/*
 * Runs the budget table and its edit sheet on top of the period grouping of the base class. The
 * setters remember a changed choice and then pass it on; updateBudgets recalculates the rows and
 * tells the view to reload. Editing keeps the chosen row's item from editBudget until closeBudget
 * writes the signed amount to it and recalculates.
 */
#include "PVBudgetController.h"

#include "Localized.h"
#include "PVBudgetView.h"

PVBudgetController::SheetValues PVBudgetController::sheetValues(double budget) {
    // A budget of -50 becomes {50, true} and budgetFromSheet makes it -50 again. Zero takes the
    // second branch, so a row without a budget opens as a withdrawal.
    if (budget > 0) return {budget, false};
    return {-budget, true};
}

double PVBudgetController::budgetFromSheet(const SheetValues& values) {
    return values.withdrawal ? -values.amount : values.amount;
}

PVBudgetController::PVBudgetController(UserDefaults& defaults, PVBudgetView& view)
    : PVPeriodGroupController(defaults, view), _view(view) {}

bool PVBudgetController::initializeForFirstReport() {
    // Lives until the function returns, so that all the setters below run under it.
    Deferral deferral(*this);
    setReportType(kTable);
    setAmounts(kIncome);
    setPeriod(storedInteger(kPeriodKey));
    setShowEmptyItems(storedInteger(kShowEmptyKey) != 0);
    setGroupBy(storedInteger(kGroupKey));
    setIncludeTotals(false);
    setViewType(kBudgetView);
    setAmounts(kAllAmounts);
    return true;
}

void PVBudgetController::updateBudgets() {
    const char* title = groupBy() == kByPayee ? "Payee" : groupBy() == kByCategory ? "Category" : "Class";
    _view.setNameColumnTitle(localized(title));
    _view.showIconColumn(groupBy() == kByCategory);
    // Comes before budgetsChanged, as the view reloads from the calculated rows.
    calculate();
    _view.budgetsChanged(firstAmountColumn());
}

void PVBudgetController::setPeriod(int period) {
    // The comparison needs the period still in force, so it stands before the base call; the two
    // setters below keep the same order.
    remember(kPeriodKey, period, period != this->period());
    PVPeriodGroupController::setPeriod(period);
}

void PVBudgetController::setShowEmptyItems(bool show) {
    remember(kShowEmptyKey, show ? 1 : 0, show != showEmptyItems());
    PVPeriodGroupController::setShowEmptyItems(show);
}

void PVBudgetController::setGroupBy(int groupBy) {
    remember(kGroupKey, groupBy, groupBy != this->groupBy());
    PVPeriodGroupController::setGroupBy(groupBy);
}

bool PVBudgetController::includeEmptyUnassigned(const FKReportItem& item) const {
    return item.budgetAmount() != 0.0;
}

void PVBudgetController::handleDoubleClick(int row, const std::string& columnIdentifier) {
    if (row < 0) return;
    if (columnIdentifier == "amountAsString")
        showDetail();
    else
        editBudget();
}

void PVBudgetController::editBudget() {
    auto item = selectedItem();
    if (!item) {
        view().whine(localized(kSelectItemMessage));
        return;
    }
    // Keeps the item itself, not its row, so the sheet's OK reaches it even if the selection or
    // the order of rows has changed.
    _editedItem = item;
    auto values = sheetValues(item->budgetAmount());
    _view.showBudgetSheet(fillIn(localized("Enter the monthly budget amount for '%@'."), {item->shortName()}),
                          values.amount, values.withdrawal);
}

void PVBudgetController::closeBudget(const SheetValues& values) {
    if (!_editedItem) return;
    auto item = std::move(_editedItem);
    // Emptied before the update, so another closeBudget without a new editBudget does nothing.
    _editedItem = nullptr;
    item->setBudgetAmount(budgetFromSheet(values));
    updateBudgets();
}

FKReportItem::Pointer PVBudgetController::selectedItem() const {
    int row = _view.selectedRow();
    const auto& rows = reportItems();
    // No selection (-1) or a row past the end of the current items gives null.
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : nullptr;
}

std::string PVBudgetController::accountString() const {
    return localized("All");
}

std::string PVBudgetController::summary() const {
    return fillIn(localized("Budget Total: %@   Actual Total: %@    Difference Total: %@"),
                  {totalBudgetAsString(), totalAsString(), totalDifferenceAsString()});
}
