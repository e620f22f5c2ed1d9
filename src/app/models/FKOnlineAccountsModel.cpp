/*
 * Serves a copied list of bank accounts as a read-only two-column table. reload replaces the copy
 * inside a model reset, and the lookups by row and by id read that same copy, so a row number
 * holds only until the next reload.
 */
#include "FKOnlineAccountsModel.h"

#include "FKAccountInfo.h"
#include "QtText.h"

FKOnlineAccountsModel::FKOnlineAccountsModel(std::vector<std::string> typeNames, QObject* parent)
    : QAbstractTableModel(parent), _typeNames(std::move(typeNames)) {}

// Defined here because the header only forward-declares FKAccountInfo, and destroying the vector
// needs the full type.
FKOnlineAccountsModel::~FKOnlineAccountsModel() = default;

int FKOnlineAccountsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_accounts.size());
}

int FKOnlineAccountsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant FKOnlineAccountsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rowCount()) return {};
    const FKAccountInfo& account = _accounts[static_cast<size_t>(index.row())];
    if (index.column() == Number) return toQString(account.accountId());
    // The type indexes the names given at construction: with three names, types 0 to 2 show a
    // name, while 3 or -1 leaves the cell empty.
    int type = account.accountType();
    if (index.column() != Type || type < 0 || static_cast<size_t>(type) >= _typeNames.size()) return {};
    return toQString(_typeNames[static_cast<size_t>(type)]);
}

QVariant FKOnlineAccountsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == Type) return tr("Type");
    return section == Number ? tr("Number") : QVariant();
}

void FKOnlineAccountsModel::reload(const std::vector<FKAccountInfo>& accounts) {
    beginResetModel();
    _accounts = accounts;
    endResetModel();
}

int FKOnlineAccountsModel::rowOf(const std::string& accountId) const {
    for (size_t row = 0; row < _accounts.size(); ++row)
        if (_accounts[row].accountId() == accountId) return static_cast<int>(row);
    return -1;
}

std::string FKOnlineAccountsModel::accountIdAt(int row) const {
    // Any row out of range gives an empty string, including the -1 that rowOf returns for an
    // unknown id.
    return row >= 0 && row < rowCount() ? _accounts[static_cast<size_t>(row)].accountId() : std::string();
}
