#pragma once

#include "FKPrintingView.h"

#include <memory>
#include <vector>

class FKDTransaction;

// The print of a register table: its cells as the table shows them, but the status and the
// reconciliation mark as text, since their pictures say nothing on paper.
class FKRegisterPrintingView : public FKPrintingView {
public:
    using Transactions = std::vector<std::shared_ptr<FKDTransaction>>;

    // `transactions` are the table's rows, in its order.
    FKRegisterPrintingView(const QTableView& table, const Transactions& transactions, QStringList titleLines);

    // "[  ]", "[X]" or "[V]" for "statusImage", "[X]" or "[  ]" for "pendingReconcile"; nothing for
    // another identifier or a status out of range, which print as the table shows them.
    static QVariant valueForIdentifier(const QString& identifier, const FKDTransaction& transaction);

private:
    FKRegisterPrintingView(const QTableView& table, const Transactions& transactions, QStringList titleLines,
                           std::vector<Column> columns);
};
