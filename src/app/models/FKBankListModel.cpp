/*
 * Shows a list of banks handed over whole by reload, one name per row. The swap happens inside a
 * model reset, so views drop their indexes into the old rows. A caller that wants to keep a
 * selection notes the bank's iUid before the reload and asks rowOf for its new row.
 */
#include "FKBankListModel.h"

#include "FKDFinancialInstitute.h"
#include "QtText.h"

FKBankListModel::FKBankListModel(QObject* parent) : QAbstractTableModel(parent) {}

FKBankListModel::~FKBankListModel() = default;

int FKBankListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_banks.size());
}

int FKBankListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant FKBankListModel::data(const QModelIndex& index, int role) const {
    Bank bank = bankAt(index.row());
    if (!bank || role != Qt::DisplayRole) return {};
    return toQString(bank->name());
}

QVariant FKBankListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0) return {};
    return tr("Bank");
}

void FKBankListModel::reload(std::vector<Bank> banks) {
    beginResetModel();
    _banks = std::move(banks);
    endResetModel();
}

FKBankListModel::Bank FKBankListModel::bankAt(int row) const {
    // An invalid index has row -1 and ends as null, which data() shows as nothing.
    return row >= 0 && row < rowCount() ? _banks[static_cast<size_t>(row)] : nullptr;
}

int FKBankListModel::rowOf(int iUid) const {
    for (size_t row = 0; row < _banks.size(); ++row)
        if (_banks[row]->iUid() == iUid) return static_cast<int>(row);
    return -1;
}
