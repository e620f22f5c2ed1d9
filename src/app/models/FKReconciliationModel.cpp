/*
 * Puts the controller's transaction list on screen without a copy, so the row count and every cell
 * read the controller at the moment of the call. Most texts come from the data source by column
 * key, with the date and the signed amount treated apart. Ticks and sort requests go back to the
 * controller, which owns the list and its order.
 */
#include "FKReconciliationModel.h"

#include "FKDTransaction.h"
#include "FKPrintingView.h"
#include "FKRegister.h"
#include "FKTransactionDataSource.h"
#include "PVReconciliationController.h"
#include "QtText.h"

#include <QBrush>
#include <QLocale>

namespace {
// Indexed by Column, so the order must match the enum: kPayeeName is 3 and finds "payeeName". A
// column added to the enum without a string here would leave a null pointer at the end.
const char* const kIdentifiers[FKReconciliationModel::kColumnCount] = {
    "pendingReconcile", "date", "type",   "payeeName", "category",
    "transactionClass", "memo", "amount", "balance"};

QString columnTitle(int column) {
    switch (column) {
    case FKReconciliationModel::kPendingReconcile:
        return FKReconciliationModel::tr("Reconciled");
    case FKReconciliationModel::kDate:
        return FKReconciliationModel::tr("Date");
    case FKReconciliationModel::kType:
        return FKReconciliationModel::tr("Type");
    case FKReconciliationModel::kPayeeName:
        return FKReconciliationModel::tr("Payee");
    case FKReconciliationModel::kCategory:
        return FKReconciliationModel::tr("Category");
    case FKReconciliationModel::kTransactionClass:
        return FKReconciliationModel::tr("Class");
    case FKReconciliationModel::kMemo:
        return FKReconciliationModel::tr("Memo");
    case FKReconciliationModel::kAmount:
        return FKReconciliationModel::tr("Amount");
    default:
        return FKReconciliationModel::tr("Balance");
    }
}

bool isMoney(int column) {
    return column == FKReconciliationModel::kAmount || column == FKReconciliationModel::kBalance;
}
} // namespace

FKReconciliationModel::FKReconciliationModel(PVReconciliationController& controller, const FKRegister* reg,
                                             QObject* parent)
    : QAbstractTableModel(parent), _controller(controller), _register(reg) {}

// Gives an empty string and not null for a column out of range, so a std::string can be built from
// the result.
const char* FKReconciliationModel::identifier(int column) {
    return column >= 0 && column < kColumnCount ? kIdentifiers[column] : "";
}

int FKReconciliationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_controller.transactions().size());
}

int FKReconciliationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// The returned shared pointer keeps the transaction alive for the caller even if the controller's
// list changes meanwhile.
std::shared_ptr<FKDTransaction> FKReconciliationModel::transactionAt(int row) const {
    const auto& list = _controller.transactions();
    return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)] : nullptr;
}

int FKReconciliationModel::rowOf(const FKDTransaction& transaction) const {
    const auto& list = _controller.transactions();
    // Compares addresses, not record identifiers: a second object for the same record counts as
    // not listed.
    for (size_t row = 0; row < list.size(); ++row)
        if (list[row].get() == &transaction) return static_cast<int>(row);
    return -1;
}

// The amount signed by its type, as the register shows it.
QString FKReconciliationModel::text(int column, FKDTransaction& transaction) const {
    // The tick is drawn from the check state role, so this column has no text.
    if (column == kPendingReconcile) return {};
    if (column == kDate) {
        auto date = transaction.date();
        return date ? toDateText(*date) : QString();
    }
    // The amount column is called "amount" but is read through "realAmount", the same signed
    // figure that amount() tests for the red colour.
    std::string key = column == kAmount ? "realAmount" : identifier(column);
    return toQString(
        FKTransactionDataSource::objectValueForIdentifier(key, transaction, _register).stringValue());
}

double FKReconciliationModel::amount(int column, const FKDTransaction& transaction) const {
    // Without a register the balance counts as 0.0, so it is not painted red.
    if (column == kBalance) return _register ? _register->balanceAmountForTransaction(transaction) : 0.0;
    return transaction.realAmount();
}

QVariant FKReconciliationModel::data(const QModelIndex& index, int role) const {
    auto transaction = transactionAt(index.row());
    int column = index.column();
    // An invalid index has row -1, for which transactionAt returns null, so this test covers it
    // too.
    if (!transaction || column < 0 || column >= kColumnCount) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(column, *transaction);
    case Qt::CheckStateRole:
        if (column != kPendingReconcile) return {};
        // Unchecked must be returned explicitly, since an empty value would make the view draw no
        // box at all.
        return transaction->pendingReconcile() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (isMoney(column)) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (column == kPendingReconcile) return QVariant::fromValue(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole:
        if (isMoney(column) && amount(column, *transaction) < 0) return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}

bool FKReconciliationModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The row becomes a size_t below, where -1 would turn into a huge index, so negative rows stop
    // here. The upper bound is left to the controller.
    if (role != Qt::CheckStateRole || index.column() != kPendingReconcile || index.row() < 0) return false;
    // Only a full check counts as ticked; a partial check is stored as unticked.
    bool pending = value.toInt() == Qt::Checked;
    // When the controller refuses, no change is announced and the view goes on showing the stored
    // tick.
    if (!_controller.setPendingReconcile(static_cast<size_t>(index.row()), pending)) return false;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// A void row has no check box to set.
Qt::ItemFlags FKReconciliationModel::flags(const QModelIndex& index) const {
    // The base flags stay for each cell; a row out of range gives a null transaction and gains no
    // check box.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    auto transaction = transactionAt(index.row());
    if (index.column() == kPendingReconcile && transaction && !transaction->isVoid())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant FKReconciliationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return columnTitle(section);
    // Lets printing code recognise a column by its stable identifier instead of its translated
    // title.
    if (role == FKPrintingView::ColumnIdentifierRole) return QString::fromLatin1(identifier(section));
    if (role == Qt::TextAlignmentRole && isMoney(section))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void FKReconciliationModel::sort(int column, Qt::SortOrder order) {
    // Qt passes -1 to ask for no sorting; the controller's order then stays as it is.
    if (column < 0 || column >= kColumnCount) return;
    _controller.sortTransactions(identifier(column), order == Qt::AscendingOrder);
}

void FKReconciliationModel::reload() {
    // There is no copy to refresh. The empty reset alone makes the views ask again for the row
    // count and the cells, and it clears their selection.
    beginResetModel();
    endResetModel();
}
