#pragma once

#include "FKMoney.h"
#include "PVPanelController.h"
#include "Value.h"

#include <string>
#include <vector>

class FKSplitsTarget;
class FKSplitsView;

// The splits sheet: ten rows of memo, amount, class and category over the transaction's total, with
// the remainder that the rows leave. One per caller; OK hands the rows and the total to the caller,
// which writes them when it saves.
class FKSplitsController : public PVPanelController {
public:
    using Rows = std::vector<Value::Dictionary>;

    // Whether any row has an amount other than 0.0, which alone make splits.
    static bool hasSplits(const Rows& rows);

    void setView(FKSplitsView* view);
    // Makes the sheet ready for one opening; the target is not owned. Amounts show in the currency
    // (none: the base currency).
    void setup(FKSplitsTarget& target, Rows rows, double amount, FKMoney::Currency currency = nullptr);

    size_t numberOfRows() const { return _rows.size(); }
    // A null value for a key the row lacks.
    Value objectValue(size_t row, const std::string& key) const;
    // A null value removes the key. A row without an amount takes the remainder when another key is set.
    void setObjectValue(size_t row, const std::string& key, const Value& value);
    const Rows& rows() const { return _rows; }

    double splitTotal() const;
    double remainder() const { return _transactionValue - splitTotal(); }
    double transactionValue() const { return _transactionValue; }
    const FKMoney::Currency& currency() const { return _currency; }

    // The transaction's total becomes the sum of the rows.
    void adjust() { updateTotals(true); }
    void clear();
    void aboutToEnd(bool ok) override;

private:
    void updateTotals(bool adjust);

    FKSplitsView* _view = nullptr;
    FKSplitsTarget* _target = nullptr;
    Rows _rows;
    double _transactionValue = 0.0;
    FKMoney::Currency _currency;
};
