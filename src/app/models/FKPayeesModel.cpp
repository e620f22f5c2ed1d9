/*
 * Lists payees from a snapshot of a live array and takes the snapshot again on each payee record
 * notification. An edit does not change the snapshot: setData passes the new text and the row to
 * the rename callback.
 */
#include "FKPayeesModel.h"

#include "FKDPayee.h"
#include "QtText.h"
#include "ZuDynamicArray.h"

// Holds the array by reference, so the array must outlive the model. Only rows is copied, and the
// pointers in it share the payee records.
struct FKPayeesModel::Snapshot {
    explicit Snapshot(const ZuDynamicArray<FKDPayee>& payees) : payees(payees), rows(payees.array()) {}

    const ZuDynamicArray<FKDPayee>& payees;
    std::vector<FKDPayee::Pointer> rows; // changed only inside a reset
    std::vector<ObserverToken> tokens;
};

FKPayeesModel::FKPayeesModel(const ZuDynamicArray<FKDPayee>& payees, Rename rename, QObject* parent)
    : QAbstractListModel(parent), _snapshot(std::make_unique<Snapshot>(payees)), _rename(std::move(rename)) {
    // The live array observes first (it was made with the document), so it is up to date here.
    NotificationCenter& center = FKDPayee::notificationCenter();
    for (const char* name : {ZuCreatedNotification, ZuChangedNotification, ZuDeletedNotification,
                             ZuUndeletedNotification, ZuResetNotification})
        _snapshot->tokens.push_back(
            center.addObserver(name, nullptr, [this](const Notification&) { reload(); }));
}

// Defaulted here because the unique_ptr can only delete Snapshot where the struct is complete.
FKPayeesModel::~FKPayeesModel() = default;

int FKPayeesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_snapshot->rows.size());
}

QVariant FKPayeesModel::data(const QModelIndex& index, int role) const {
    // The edit role gets the name too, so that an editor opens with the present text.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return toQString(_snapshot->rows[static_cast<size_t>(index.row())]->name());
}

bool FKPayeesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) return false;
    // The callback may save and so set off a reload, which makes the index stale; nothing reads it
    // afterwards. True means that the rename was handed on.
    _rename(value.toString(), index.row());
    return true;
}

Qt::ItemFlags FKPayeesModel::flags(const QModelIndex& index) const {
    return QAbstractListModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QVariant FKPayeesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return tr("Payee");
}

int64_t FKPayeesModel::identifierAt(int row) const {
    return row >= 0 && row < rowCount() ? _snapshot->rows[static_cast<size_t>(row)]->identifier() : 0;
}

int FKPayeesModel::rowOf(int64_t identifier) const {
    for (size_t row = 0; row < _snapshot->rows.size(); ++row)
        if (_snapshot->rows[row]->identifier() == identifier) return static_cast<int>(row);
    return -1;
}

void FKPayeesModel::reload() {
    // A reset drops the view's selection. To restore it, take identifierAt before the reset and
    // ask rowOf for the new row afterwards, as the order may have changed.
    beginResetModel();
    _snapshot->rows = _snapshot->payees.array();
    endResetModel();
}
