/*
 * Edits a working copy of a transaction's split rows and keeps the displayed totals in step with
 * it. setup() comes before the edits, since it supplies the rows, the total and the target. The
 * sum is recomputed from the rows whenever it is needed, so no stored sum can go stale. An OK
 * passes rows and total to the target; either ending then drops both target and rows.
 */
#include "FKSplitsController.h"

#include "FKDTransaction.h"
#include "FKSplitsTarget.h"
#include "FKSplitsView.h"
#include "PVPanelView.h"

bool FKSplitsController::hasSplits(const Rows& rows) {
    // Rows are tested one by one, so amounts of 5 and -5 count as splits although they sum to 0.
    for (const auto& row : rows)
        if (Value(row)[FKSplitAmountKey].doubleValue() != 0.0) return true;
    return false;
}

void FKSplitsController::setView(FKSplitsView* view) {
    _view = view;
    setPanel(view ? &view->panelView() : nullptr);
}

void FKSplitsController::setup(FKSplitsTarget& target, Rows rows, double amount, FKMoney::Currency currency) {
    _target = &target;
    _rows = std::move(rows);
    _transactionValue = amount;
    _currency = std::move(currency);
    if (!_view) return;
    _view->reloadRows();
    updateTotals(false);
    _view->selectRow(0);
}

Value FKSplitsController::objectValue(size_t row, const std::string& key) const {
    if (row >= _rows.size()) return Value();
    auto found = _rows[row].find(key);
    return found == _rows[row].end() ? Value() : found->second;
}

void FKSplitsController::setObjectValue(size_t row, const std::string& key, const Value& value) {
    if (row >= _rows.size()) return;
    Value::Dictionary& values = _rows[row];
    if (value.isNull())
        values.erase(key);
    else
        values[key] = value;
    if (key == FKSplitAmountKey) {
        updateTotals(false);
    } else if (!values.contains(FKSplitAmountKey) && !value.isNull()) {
        // The row has no amount yet and adds nothing to the sum: with a total of 100 and other
        // rows of 60, it gets 40.
        values[FKSplitAmountKey] = remainder();
        updateTotals(false);
    }
    if (_view) _view->reloadRows();
}

double FKSplitsController::splitTotal() const {
    double total = 0.0;
    for (const auto& row : _rows)
        if (auto amount = row.find(FKSplitAmountKey); amount != row.end())
            total += amount->second.doubleValue();
    return total;
}

void FKSplitsController::updateTotals(bool adjust) {
    double total = splitTotal();
    if (adjust) _transactionValue = total;
    if (_view) _view->showTotals(total, remainder(), _transactionValue);
}

void FKSplitsController::clear() {
    _rows.assign(FKDTransaction::kSplitSlots, Value::Dictionary());
    updateTotals(false);
    if (_view) _view->reloadRows();
}

void FKSplitsController::aboutToEnd(bool ok) {
    if (ok && _target) _target->setSplitRows(_rows, _transactionValue);
    _target = nullptr;
    _rows.clear();
}
