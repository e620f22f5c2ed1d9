/*
 * Feeds a transaction table from a filtered and sorted data source through a snapshot of its rows.
 * Calls that change the account, the order, the filter or the contents update the source first and
 * then reset the model at once. Notices from the source and the register only start a zero-length
 * timer, so a burst of them ends in one reset. Cells and row lookups read the snapshot, which
 * therefore stays steady between resets.
 */
#include "FKRegisterTableModel.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKIcons.h"
#include "FKPrintingView.h"
#include "FKRegister.h"
#include "FKRegisterColumns.h"
#include "FKTransactionDataSource.h"
#include "QtText.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

#include <unordered_map>

// The register is borrowed and must outlive the model, as cells ask it for running balances. The
// source works on the live data, while shown is what the views have been told about.
struct FKRegisterTableModel::Rows {
    explicit Rows(FKRegister* reg) : reg(reg), source(reg) {}

    FKRegister* reg;
    FKTransactionDataSource source;
    FKTransactionDataSource::Rows shown; // changed only inside a reset
    ObserverToken balances;
};

namespace {
QString columnTitle(int tag) {
    switch (tag) {
    case FKRegisterColumns::kRealAmount:
        return FKRegisterTableModel::tr("Amount");
    case FKRegisterColumns::kBalance:
        return FKRegisterTableModel::tr("Balance");
    case FKRegisterColumns::kCategory:
        return FKRegisterTableModel::tr("Category");
    case FKRegisterColumns::kTransactionClass:
        return FKRegisterTableModel::tr("Class");
    case FKRegisterColumns::kDate:
        return FKRegisterTableModel::tr("Date");
    case FKRegisterColumns::kIcon:
        return FKRegisterTableModel::tr("Split");
    case FKRegisterColumns::kMemo:
        return FKRegisterTableModel::tr("Memo");
    case FKRegisterColumns::kPayeeName:
        return FKRegisterTableModel::tr("Payee");
    case FKRegisterColumns::kStatusImage:
        return FKRegisterTableModel::tr("Status");
    // The caller has checked the tag's range, so this branch stands for the type column, the one
    // tag without a case.
    default:
        return FKRegisterTableModel::tr("Type");
    }
}

QString statusImageName(int status) {
    switch (status) {
    case FKDTransaction::kStatusNotCleared:
        return QStringLiteral("transaction_uncleared.png");
    case FKDTransaction::kStatusReconciled:
        return QStringLiteral("transaction_reconciled.png");
    case FKDTransaction::kStatusVoid:
        return QStringLiteral("transaction_voided.png");
    // Any status not named above, cleared included, gets the cleared picture.
    default:
        return QStringLiteral("transaction_cleared.png");
    }
}

// Italic over the table's own font.
QFont awaitingReviewFont() {
    QFont font;
    // Only the italic attribute is set, so when the view resolves this font against its own,
    // family and size come from the view.
    font.setItalic(true);
    return font;
}

bool isMoney(int tag) {
    return tag == FKRegisterColumns::kRealAmount || tag == FKRegisterColumns::kBalance;
}
} // namespace

FKRegisterTableModel::FKRegisterTableModel(FKRegister* reg, QObject* parent)
    : QAbstractTableModel(parent), _rows(std::make_unique<Rows>(reg)) {
    _reload.setSingleShot(true);
    // An interval of zero fires as soon as control returns to the event loop, after the notices of
    // the running action have all come in.
    _reload.setInterval(0);
    connect(&_reload, &QTimer::timeout, this, &FKRegisterTableModel::reload);
    _rows->source.setDelegate([this] { scheduleReload(); });
    if (reg) _rows->balances = reg->addBalancesObserver([this] { scheduleReload(); });
    // The table starts in date order, as the register counts.
    _rows->source.setSortOrder(FKRegisterColumns::identifierForTag(FKRegisterColumns::kDate), true);
    // Filled directly and not through reload: no view can be attached during construction, so
    // there is nothing to reset.
    _rows->source.assignTransactions(_rows->shown);
}

// Defaulted here because the unique_ptr needs the complete Rows to delete it.
FKRegisterTableModel::~FKRegisterTableModel() = default;

int FKRegisterTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows->shown.size());
}

int FKRegisterTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FKRegisterColumns::kCount;
}

QString FKRegisterTableModel::displayText(FKDTransaction& transaction, int tag, const FKRegister* reg) {
    // The date is formatted here for display; the other columns take the data source's string for
    // their identifier.
    if (tag == FKRegisterColumns::kDate) {
        auto date = transaction.date();
        return date ? toDateText(*date) : QString();
    }
    return toQString(FKTransactionDataSource::objectValueForIdentifier(
                         FKRegisterColumns::identifierForTag(tag), transaction, reg)
                         .stringValue());
}

QVariant FKRegisterTableModel::data(const QModelIndex& index, int role) const {
    // The local shared pointer keeps the record alive throughout the call. It is null for a row
    // out of range, including the -1 of an invalid index.
    FKDTransaction::Pointer transaction = transactionAt(index.row());
    if (!transaction || index.column() < 0 || index.column() >= FKRegisterColumns::kCount) return {};
    int tag = index.column();
    // Worked out on demand, because only the colour and amount roles of money columns need it and
    // a balance has to be asked of the register. Without a register the balance is 0.0 and so not
    // red.
    auto amount = [&] {
        return tag == FKRegisterColumns::kBalance
                   ? (_rows->reg ? _rows->reg->balanceAmountForTransaction(*transaction) : 0.0)
                   : transaction->realAmount();
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // These two columns show pictures, so they answer with no text.
        if (tag == FKRegisterColumns::kStatusImage || tag == FKRegisterColumns::kIcon) return {};
        return displayText(*transaction, tag, _rows->reg);
    case Qt::DecorationRole:
        if (tag == FKRegisterColumns::kStatusImage)
            return FKIcons::imageNamed(statusImageName(transaction->status()));
        if (tag == FKRegisterColumns::kIcon && transaction->hasSplits())
            return FKIcons::imageNamed("split.png");
        return {};
    case Qt::TextAlignmentRole:
        if (isMoney(tag)) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (tag == FKRegisterColumns::kStatusImage || tag == FKRegisterColumns::kIcon)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole:
        if (isMoney(tag) && amount() < 0) return QBrush(Qt::red);
        return {};
    // A download stands beside its hand-entered twin until the user reviews it: it looks apart.
    case Qt::FontRole:
        // No column is tested here, so the whole row turns italic, not just one cell.
        return transaction->wasDownloaded() ? QVariant(awaitingReviewFont()) : QVariant();
    case Qt::ToolTipRole:
        return transaction->wasDownloaded() ? QVariant(tr("Downloaded, awaiting review")) : QVariant();
    case IdentifierRole:
        // Answered in every column, so a caller can identify the transaction from whichever cell
        // it holds. The type is fixed as qint64, as the row lookups take it.
        return QVariant::fromValue<qint64>(transaction->identifier());
    case AmountRole:
        return isMoney(tag) ? QVariant(amount()) : QVariant();
    default:
        return {};
    }
}

QVariant FKRegisterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= FKRegisterColumns::kCount) return {};
    if (role == Qt::DisplayRole) return columnTitle(section);
    if (role == FKPrintingView::ColumnIdentifierRole)
        return toQString(FKRegisterColumns::identifierForTag(section));
    if (role == Qt::TextAlignmentRole && isMoney(section))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void FKRegisterTableModel::sort(int column, Qt::SortOrder order) {
    std::string identifier = FKRegisterColumns::identifierForTag(column);
    // An empty identifier means there is no key to sort by; the present order and rows then stay,
    // without a reset.
    if (identifier.empty()) return;
    _rows->source.setSortOrder(identifier, order == Qt::AscendingOrder);
    reload();
}

void FKRegisterTableModel::setAccount(const std::shared_ptr<FKDAccount>& account) {
    // Choosing the account already shown costs no reset, so the view keeps its selection and
    // scroll position. The test compares pointers, not record identifiers.
    if (account == _rows->source.account()) return;
    _rows->source.setAccount(account);
    reload();
}

void FKRegisterTableModel::setFilterString(const std::string& text) {
    _rows->source.setFilterString(text);
    reload();
}

void FKRegisterTableModel::setFilterStatus(int status) {
    _rows->source.setFilterStatus(status);
    reload();
}

void FKRegisterTableModel::updateTransactions() {
    // The source must read the records before reload copies its rows, or the snapshot would show
    // the old ones.
    _rows->source.updateTransactions();
    reload();
}

const std::shared_ptr<FKDAccount>& FKRegisterTableModel::account() const {
    return _rows->source.account();
}

FKTransactionDataSource& FKRegisterTableModel::dataSource() const {
    return _rows->source;
}

FKDTransaction::Pointer FKRegisterTableModel::transactionAt(int row) const {
    return row >= 0 && row < static_cast<int>(_rows->shown.size()) ? _rows->shown[static_cast<size_t>(row)]
                                                                   : nullptr;
}

int FKRegisterTableModel::rowOfIdentifier(qint64 identifier) const {
    // front() is valid because the result has one entry for each identifier asked, here -1 when
    // the transaction is not shown.
    return rowsOfIdentifiers({identifier}).front();
}

// A selection holds a few rows of a long register: looking them up costs one pass, where an index of
// every row cost far more after each reset.
QList<int> FKRegisterTableModel::rowsOfIdentifiers(const QList<qint64>& identifiers) const {
    // With rows 10, 20, 30 and a request for 30, 10, 30, 99, row 0 fills place 1 and row 2 fills
    // places 0 and 2, giving 2, 0, 2, -1.
    QList<int> rows(identifiers.size(), -1);
    // Maps an identifier to its places in the request. It is a multimap because one identifier may
    // be asked for twice, and each place needs its answer.
    std::unordered_multimap<int64_t, qsizetype> wanted;
    wanted.reserve(static_cast<size_t>(identifiers.size()));
    for (qsizetype i = 0; i < identifiers.size(); ++i)
        wanted.emplace(identifiers[i], i);
    // Counts the places still unanswered, so the pass stops at the last row wanted. This relies on
    // an identifier standing in at most one row.
    size_t left = wanted.size();
    for (size_t row = 0; row < _rows->shown.size() && left > 0; ++row) {
        auto [first, last] = wanted.equal_range(_rows->shown[row]->identifier());
        for (auto it = first; it != last; ++it, --left)
            rows[it->second] = static_cast<int>(row);
    }
    return rows;
}

void FKRegisterTableModel::scheduleReload() {
    // A timer already running is left alone, so later notices join the reset that is waiting.
    if (!_reload.isActive()) _reload.start();
}

void FKRegisterTableModel::reload() {
    // This reload also covers a waiting one; stopping the timer avoids a second reset that would
    // clear the selection again.
    _reload.stop();
    beginResetModel();
    // Must stay between the begin and end calls, since views may use the old rows until the reset
    // is announced.
    _rows->source.assignTransactions(_rows->shown);
    endResetModel();
}
