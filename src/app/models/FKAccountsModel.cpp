/*
 * Serves the account list from a snapshot of a live array sorted by name. When the array reports a
 * change, arrayChanged copies it inside a model reset, so views never see rows move outside one.
 * Row counts, cells and lookups read the snapshot, not the live array.
 */
#include "FKAccountsModel.h"

#include "FKDAccount.h"
#include "FKIcons.h"
#include "QtText.h"
#include "ZuDynamicArray.h"

#include <algorithm>
#include <vector>

// The array must stay declared before shown: members are initialised in that order, and shown
// copies from it.
struct FKAccountsModel::Rows {
    ZuDynamicArray<FKDAccount> array{
        &FKDAccount::accounts, [](const FKDAccount& a, const FKDAccount& b) { return a.compareByName(b); },
        "name"};
    std::vector<FKDAccount::Pointer> shown{array.array()}; // changed only inside a reset
};

FKAccountsModel::FKAccountsModel(QObject* parent)
    : QAbstractListModel(parent), _rows(std::make_unique<Rows>()) {
    // The live array reports a change only after it has made it, so the model takes a new snapshot in
    // a reset.
    _rows->array.setDelegate([this] { arrayChanged(); });
}

FKAccountsModel::~FKAccountsModel() = default;

int FKAccountsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows->shown.size());
}

QVariant FKAccountsModel::data(const QModelIndex& index, int role) const {
    FKDAccount::Pointer account = accountAt(index.row());
    if (!account || index.column() != 0) return {};
    switch (role) {
    case Qt::DisplayRole:
        return toQString(account->name());
    case Qt::DecorationRole:
        return FKIcons::iconForIndex(account->iconIndex());
    default:
        return {};
    }
}

FKDAccount::Pointer FKAccountsModel::accountAt(int row) const {
    // An invalid index has row -1, which gives null here and makes data() return nothing.
    return row >= 0 && row < static_cast<int>(_rows->shown.size()) ? _rows->shown[row] : nullptr;
}

int FKAccountsModel::rowOf(const FKDAccount::Pointer& account) const {
    // Compares pointers, so a second object for the same record would not be found.
    auto it = std::find(_rows->shown.begin(), _rows->shown.end(), account);
    return it == _rows->shown.end() ? -1 : static_cast<int>(it - _rows->shown.begin());
}

void FKAccountsModel::arrayChanged() {
    beginResetModel();
    _rows->shown = _rows->array.array();
    endResetModel();
}
