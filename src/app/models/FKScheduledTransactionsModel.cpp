/*
 * Turns the change notices of a live list into the row signals Qt views need. The notice before a
 * change starts a begin call, and the notice after it copies the list into the snapshot and makes
 * the matching end call, so rowCount() and data() answer from the copy and not from a list that is
 * halfway through a change. Texts and amounts are not copied: data() reads them from the schedule
 * and its transaction each time. A change of values therefore needs just dataChanged, sent for one
 * row by the list's observer or for the whole table by refresh().
 */
#include "FKScheduledTransactionsModel.h"

#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKMoneyCell.h"
#include "QtText.h"
#include "ZuDynamicArray.h"

// Keeps the rows the views have been told about apart from the list itself. The list is held by
// reference and read again after each structural change. The tokens are the last member, so they
// are destroyed before the rows.
struct FKScheduledTransactionsModel::Snapshot {
    explicit Snapshot(const ZuDynamicArray<FKDScheduledTransaction>& list) : list(list), rows(list.array()) {}

    const ZuDynamicArray<FKDScheduledTransaction>& list;
    std::vector<FKDScheduledTransaction::Pointer> rows; // changed only inside the begin and end calls
    std::vector<ObserverToken> tokens;
};

FKScheduledTransactionsModel::FKScheduledTransactionsModel(ZuDynamicArray<FKDScheduledTransaction>& list,
                                                           QObject* parent)
    : QAbstractTableModel(parent), _snapshot(std::make_unique<Snapshot>(list)) {
    using Kind = ZuArrayChange::Kind;
    _snapshot->tokens.push_back(list.addObserver([this](const ZuArrayChange& change) {
        int row = static_cast<int>(change.index);
        switch (change.kind) {
        case Kind::AboutToInsert:
            return beginInsertRows({}, row, row);
        case Kind::AboutToRemove:
            return beginRemoveRows({}, row, row);
        case Kind::AboutToMove:
            // Unlike the other begin calls this one returns a bool, so it cannot be returned from
            // the lambda. Qt counts the destination before the move: row 1 goes below row 3 with
            // destination 4. The list's value is passed on unchanged and has to follow that rule.
            beginMoveRows({}, row, row, {}, static_cast<int>(change.destination));
            return;
        case Kind::AboutToReset:
            return beginResetModel();
        case Kind::Inserted:
            // The copy is replaced before the end call, because views ask for rowCount() and
            // data() as soon as that call signals.
            _snapshot->rows = _snapshot->list.array();
            return endInsertRows();
        case Kind::Removed:
            _snapshot->rows = _snapshot->list.array();
            return endRemoveRows();
        case Kind::Moved:
            _snapshot->rows = _snapshot->list.array();
            return endMoveRows();
        case Kind::Reset:
            _snapshot->rows = _snapshot->list.array();
            return endResetModel();
        case Kind::Changed:
            emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
            return;
        }
    }));
    _snapshot->tokens.push_back(FKDTransaction::notificationCenter().addObserver(
        ZuChangedNotification, nullptr, [this](const Notification&) { refresh(); }));
}

// Defined here, where Snapshot is complete, since the unique_ptr has to delete it.
FKScheduledTransactionsModel::~FKScheduledTransactionsModel() = default;

int FKScheduledTransactionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_snapshot->rows.size());
}

int FKScheduledTransactionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FKScheduledTransactionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    FKDScheduledTransaction& scheduled = *_snapshot->rows[static_cast<size_t>(index.row())];
    auto model = scheduled.transaction();
    // Handled before the role check below, so that FKMoneyCell gets each role and not just the
    // display text.
    if (index.column() == kAmount)
        return model ? FKMoneyCell::data(model->realAmountAsMoney(), role) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case kPayee:
        return model ? toQString(model->payeeName()) : QString();
    case kFrequency:
        return scheduled.hasEnded() ? tr("%1 (ended)").arg(toQString(scheduled.frequencyAsText()))
                                    : toQString(scheduled.frequencyAsText());
    }
    return {};
}

QVariant FKScheduledTransactionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kPayee:
        return tr("Payee");
    case kAmount:
        return tr("Amount");
    case kFrequency:
        return tr("Frequency");
    }
    return {};
}

int FKScheduledTransactionsModel::rowOf(int64_t identifier) const {
    for (size_t row = 0; row < _snapshot->rows.size(); ++row)
        if (_snapshot->rows[row]->identifier() == identifier) return static_cast<int>(row);
    return -1;
}

int64_t FKScheduledTransactionsModel::identifierAt(int row) const {
    return row >= 0 && row < rowCount() ? _snapshot->rows[static_cast<size_t>(row)]->identifier() : 0;
}

void FKScheduledTransactionsModel::refresh() {
    // An empty table has no last row to name: its index would be row -1.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}
