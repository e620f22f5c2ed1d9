/*
 * Shows the report engine's items under columns chosen by name: the column's string decides its
 * text, colour, alignment and sort key. Items are not copied, so reload only tells the views to
 * read them again, while sort has the engine apply a new order inside a reset. Titles run parallel
 * to the columns, matched by position.
 */
#include "FKReportTableModel.h"

#include "FKDCategory.h"
#include "FKIcons.h"
#include "FKPrintingView.h"
#include "FKReports.h"
#include "QtText.h"

#include <QBrush>
#include <QIcon>

namespace {
// The engine's sort key of a column; the texts sort by their amounts.
std::string sortKey(const QString& column) {
    // A formatted text would sort wrongly, "1000" before "200"; the amount key puts 200 first.
    if (column == "amount" || column == "amountAsString") return "amount";
    if (column == "budgetAmountForPeriodAsString") return "budgetAmountForPeriod";
    if (column == "budgetDifferenceAsString") return "budgetDifference";
    return "name";
}

double amountOf(const FKReportItem& item, const QString& column) {
    if (column == "budgetAmountForPeriodAsString") return item.budgetAmountForPeriod();
    if (column == "budgetDifferenceAsString") return item.budgetDifference();
    return item.amount();
}

QString textOf(const FKReportItem& item, const QString& column) {
    if (column == "name") return toQString(item.name());
    if (column == "amount" || column == "amountAsString") return toQString(item.amountAsString());
    if (column == "budgetAmountForPeriodAsString") return toQString(item.budgetAmountForPeriodAsString());
    if (column == "budgetDifferenceAsString") return toQString(item.budgetDifferenceAsString());
    // The icon column ends here and has no text, only a decoration.
    return {};
}

// Any column but these two counts as money, so a new text column must be added here or it will be
// right-aligned and may turn red.
bool isAmount(const QString& column) {
    return column != "name" && column != "icon";
}
} // namespace

FKReportTableModel::FKReportTableModel(FKReports& reports, QStringList columns, QStringList titles,
                                       QObject* parent)
    : QAbstractTableModel(parent), _reports(reports), _columns(std::move(columns)),
      _titles(std::move(titles)) {}

void FKReportTableModel::setColumns(QStringList columns, QStringList titles) {
    // Setting the same columns and titles again does no reset, which would cost the view its
    // selection.
    if (columns == _columns && titles == _titles) return;
    beginResetModel();
    _columns = std::move(columns);
    _titles = std::move(titles);
    endResetModel();
}

void FKReportTableModel::setTitle(const QString& column, const QString& title) {
    int section = static_cast<int>(_columns.indexOf(column));
    // indexOf gives -1 for a column not shown. Titles are indexed by the column's position, so
    // there must be one for each column.
    if (section < 0 || _titles[section] == title) return;
    _titles[section] = title;
    // Only the header is announced; rows and selection stay untouched.
    emit headerDataChanged(Qt::Horizontal, section, section);
}

void FKReportTableModel::reload() {
    beginResetModel();
    endResetModel();
}

int FKReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_reports.reportItems().size());
}

int FKReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

QVariant FKReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // The item belongs to the engine, so the reference is used within this call only and not kept.
    const FKReportItem& item = *_reports.reportItems()[static_cast<size_t>(index.row())];
    const QString& column = _columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return textOf(item, column);
    case Qt::DecorationRole:
        if (column != "icon") return {};
        // An item can hold something other than a category; such a row gets no icon.
        if (auto* category = std::get_if<std::shared_ptr<FKDCategory>>(&item.item()))
            return QIcon(FKIcons::iconForIndex((*category)->iconIndex()));
        return {};
    case Qt::ForegroundRole:
        if (isAmount(column) && amountOf(item, column) < 0) return QBrush(Qt::red);
        return {};
    case Qt::TextAlignmentRole:
        if (isAmount(column)) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant FKReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size()) return {};
    // value() gives an empty title when there are fewer titles than columns, where plain indexing
    // would run past the end.
    if (role == Qt::DisplayRole) return _titles.value(section);
    if (role == FKPrintingView::ColumnIdentifierRole) return _columns[section];
    // Also how the print aligns the column's cells.
    if (role == Qt::TextAlignmentRole && isAmount(_columns[section]))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void FKReportTableModel::sort(int column, Qt::SortOrder order) {
    // Pictures have no order to sort by, and a column outside the list, such as Qt's -1 for no
    // sorting, changes nothing.
    if (column < 0 || column >= _columns.size() || _columns[column] == "icon") return;
    beginResetModel();
    // Descending on "budgetDifferenceAsString" passes "budgetDifference" with false. The engine's
    // own items change order, so the call stays inside the reset.
    _reports.sortDescriptorsDidChange({{sortKey(_columns[column]), order == Qt::AscendingOrder}});
    endResetModel();
}
