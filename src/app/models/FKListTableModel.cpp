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

QVariant FKListTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    Value value = _controller.objectValue(toStdString(_columns[index.column()].identifier),
                                          static_cast<size_t>(index.row()));
    if (value.isNull()) return {};
    return toQString(value.stringValue());
}

bool FKListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole) return false;
    // The controller saves, rebuilds its list and selects the record where sorting put it.
    if (!_controller.setObjectValue(toStdString(value.toString()),
                                    toStdString(_columns[index.column()].identifier),
                                    static_cast<size_t>(index.row())))
        emit refused(index, value.toString());
    return true;
}

Qt::ItemFlags FKListTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && _columns[index.column()].editable &&
        !_columns[index.column()].identifier.isEmpty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant FKListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= _columns.size())
        return {};
    return _columns[section].title;
}

void FKListTableModel::reload() {
    beginResetModel();
    endResetModel();
}
