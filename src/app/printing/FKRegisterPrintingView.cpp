/*
 * Builds the cells of a printed register: what the table's model shows, with two columns replaced
 * by bracketed text marks read from the transactions. The public constructor works out the columns
 * once and passes them to the private one, so that the base class and registerCells use the same
 * list. There each cell is offered to valueForIdentifier, and an invalid QVariant leaves the
 * table's value in place.
 */
#include "FKRegisterPrintingView.h"

#include "FKDTransaction.h"
#include "InternalInconsistencyException.h"

#include <QTableView>

namespace {
FKPrintingView::Cells registerCells(const QTableView& table,
                                    const FKRegisterPrintingView::Transactions& transactions,
                                    const std::vector<FKPrintingView::Column>& columns) {
    assertThat(table.model() != nullptr, "a printed register table has a model");
    FKPrintingView::Cells cells = FKPrintingView::cellsOf(*table.model(), columns);
    // Only the counts are compared. Row and transaction are paired by position, so the caller must
    // also pass them in the table's order.
    assertThat(cells.size() == transactions.size(), "the printed transactions are the table's rows");
    for (size_t row = 0; row < cells.size(); ++row)
        for (size_t column = 0; column < columns.size(); ++column) {
            QVariant mark =
                FKRegisterPrintingView::valueForIdentifier(columns[column].identifier, *transactions[row]);
            if (mark.isValid()) cells[row][column] = mark;
        }
    return cells;
}
} // namespace

FKRegisterPrintingView::FKRegisterPrintingView(const QTableView& table, const Transactions& transactions,
                                               QStringList titleLines)
    : FKRegisterPrintingView(table, transactions, std::move(titleLines), columnsOf(table)) {}

// `columns` is copied into the base class, not moved: registerCells reads it in the same call, and
// the order in which arguments are evaluated is not fixed.
FKRegisterPrintingView::FKRegisterPrintingView(const QTableView& table, const Transactions& transactions,
                                               QStringList titleLines, std::vector<Column> columns)
    : FKPrintingView(std::move(titleLines), columns, registerCells(table, transactions, columns)) {}

QVariant FKRegisterPrintingView::valueForIdentifier(const QString& identifier,
                                                    const FKDTransaction& transaction) {
    if (identifier == QLatin1String("statusImage")) {
        switch (transaction.status()) {
        case FKDTransaction::kStatusNotCleared:
            return QStringLiteral("[  ]");
        case FKDTransaction::kStatusCleared:
        case FKDTransaction::kStatusReconciled:
            return QStringLiteral("[X]");
        case FKDTransaction::kStatusVoid:
            return QStringLiteral("[V]");
        default:
            return QString();
        }
    }
    if (identifier == QLatin1String("pendingReconcile"))
        return transaction.pendingReconcile() ? QStringLiteral("[X]") : QStringLiteral("[  ]");
    // Invalid, which registerCells reads as "keep the table's cell".
    return {};
}
