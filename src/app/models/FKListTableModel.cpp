/*
 * Puts a Qt table in front of the list controller: row counts, cell reads and cell writes go to
 * it, and the model itself keeps only the column descriptions. No cell is cached, so reload must
 * follow a rebuild of the controller's list for views to catch up.
 */
#include "FKListTableModel.h"

#include "FKListController.h"
#include "QtText.h"

FKListTableModel::FKListTableModel(FKListController& controller, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), _controller(controller), _columns(std::move(columns)) {}

int FKListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_controller.numberOfRows());
}

int FKListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

namespace {
// The role that sets a column's value; it and, for a text, the display role show it.
int editRole(const FKListTableModel::Column& column) {
    return column.checkBox ? Qt::CheckStateRole : Qt::EditRole;
}
} // namespace

QVariant FKListTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const Column& column = _columns[index.column()];
    // A check box column answers the check role alone, so no text appears beside the box; a text
    // column answers both the edit and the display role.
    if (role != editRole(column) && (column.checkBox || role != Qt::DisplayRole)) return {};
    Value value = _controller.objectValue(toStdString(column.identifier), static_cast<size_t>(index.row()));
    if (column.checkBox) return value.boolValue() ? Qt::Checked : Qt::Unchecked;
    if (value.isNull()) return {};
    return toQString(value.stringValue());
}

bool FKListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
    const Column& column = _columns[index.column()];
    if (role != editRole(column)) return false;
    // Only Qt::Checked, 2, is stored as true; a partly checked 1 becomes false.
    Value stored =
        column.checkBox ? Value(value.toInt() == Qt::Checked) : Value(toStdString(value.toString()));
    // The controller saves, rebuilds its list and selects the record where sorting put it.
    if (!_controller.setObjectValue(stored, toStdString(column.identifier), static_cast<size_t>(index.row())))
        emit refused(index, value.toString());
    // Also reached after a refusal, which is reported by the signal and not by the result.
    return true;
}

Qt::ItemFlags FKListTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // An invalid index has column -1, so it must leave before _columns is read.
    if (!index.isValid()) return flags;
    const Column& column = _columns[index.column()];
    // Without an identifier there is no property to write, so such a column stays read-only even
    // if marked editable.
    if (column.editable && !column.identifier.isEmpty())
        flags |= column.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

QVariant FKListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= _columns.size())
        return {};
    return _columns[section].title;
}

void FKListTableModel::reload() {
    // Nothing is swapped between the two calls because the rows live in the controller; the reset
    // makes views ask for them again.
    beginResetModel();
    endResetModel();
}
