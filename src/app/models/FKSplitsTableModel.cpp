/*
 * Lets a table view show and edit the rows of a splits controller, holding no values of its own. A
 * column number becomes a key through keyOf(), and data() and setData() read and write the
 * controller under that key. Amounts are shown as money in the controller's currency and parsed on
 * entry in the number format asked for at that moment. The model remembers just the row count it
 * last announced, which reload() uses to choose between refreshing cells and a full reset.
 */
#include "FKSplitsTableModel.h"

#include "FKDTransaction.h"
#include "FKMoney.h"
#include "FKMoneyFormatter.h"
#include "FKSplitsController.h"
#include "QtText.h"

FKSplitsTableModel::FKSplitsTableModel(FKSplitsController& controller, std::function<int()> numberFormat,
                                       QObject* parent)
    : QAbstractTableModel(parent), _controller(controller), _numberFormat(std::move(numberFormat)) {}

const char* FKSplitsTableModel::keyOf(int column) {
    // The keys stand in the order of the Column enum; a column added or moved there has to be
    // added or moved here too.
    static constexpr const char* kKeys[kColumnCount] = {FKSplitMemoKey, FKSplitAmountKey, FKSplitClassNameKey,
                                                        FKSplitCategoryNameKey};
    return column >= 0 && column < kColumnCount ? kKeys[column] : "";
}

// Values change in place, keeping the table's selection; only a new set of rows resets it.
void FKSplitsTableModel::reload() {
    // rowCount() already gives the controller's new count, so the old one has to come from
    // _shownRows. That starts at 0, which makes the first call a reset. With no rows there is no
    // last index for dataChanged, so that case resets as well.
    int rows = rowCount();
    if (rows == _shownRows && rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
        return;
    }
    beginResetModel();
    _shownRows = rows;
    endResetModel();
}

int FKSplitsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_controller.numberOfRows());
}

int FKSplitsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FKSplitsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == kAmount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    Value value = _controller.objectValue(static_cast<size_t>(index.row()), keyOf(index.column()));
    if (value.isNull()) return QString();
    if (index.column() == kAmount)
        return toQString(FKMoney::moneyWithAmount(value.doubleValue(), _controller.currency()));
    return toQString(value.stringValue());
}

// An amount that is no amount is refused; an emptied cell removes its value.
bool FKSplitsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Trimmed first, so a cell holding just spaces counts as emptied.
    std::string text = toStdString(value.toString().trimmed());
    // Stays null unless a branch below fills it, and a null value is what removes the cell's
    // content.
    Value stored;
    if (!text.empty() && index.column() == kAmount) {
        std::optional<double> amount = FKMoneyFormatter::parse(text, _numberFormat());
        if (!amount) {
            // Sent before anything is stored, so the controller still has the old amount when a
            // listener reacts.
            emit amountRefused();
            return false;
        }
        stored = *amount;
    } else if (!text.empty()) {
        stored = text;
    }
    _controller.setObjectValue(static_cast<size_t>(index.row()), keyOf(index.column()), stored);
    return true;
}

Qt::ItemFlags FKSplitsTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant FKSplitsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kMemo:
        return tr("Memo");
    case kAmount:
        return tr("Amount");
    case kClass:
        return tr("Class");
    case kCategory:
        return tr("Category");
    }
    return {};
}
