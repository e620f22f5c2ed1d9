/*
 * Presents an upcoming list owned elsewhere, fetched through a function at each call, so the list
 * can be replaced or absent. Nothing is cached: payee and date come from the listed occurrence,
 * the amount from its schedule's transaction. Whoever fills or replaces the list calls reload() so
 * that views ask again.
 */
#include "FKUpcomingListModel.h"

#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKMoneyCell.h"
#include "FKUpcomingList.h"
#include "QtText.h"

#include <QLocale>

FKUpcomingListModel::FKUpcomingListModel(std::function<const FKUpcomingList*()> list, QObject* parent)
    : QAbstractTableModel(parent), _list(std::move(list)) {}

int FKUpcomingListModel::rowCount(const QModelIndex& parent) const {
    const FKUpcomingList* list = _list();
    return parent.isValid() || !list ? 0 : static_cast<int>(list->count());
}

int FKUpcomingListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FKUpcomingListModel::data(const QModelIndex& index, int role) const {
    // This check also covers a missing list: rowCount() is then 0, so the dereference of _list()
    // below is not reached.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FKUpcomingTransaction& item = _list()->upcomingTransactionAtIndex(static_cast<size_t>(index.row()));
    if (index.column() == kAmount) {
        auto model = item.scheduledTransaction()->transaction();
        return model ? FKMoneyCell::data(model->realAmountAsMoney(), role) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case kPayee:
        return toQString(item.payee());
    case kDate:
        return toDateText(item.date());
    }
    return {};
}

QVariant FKUpcomingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kPayee:
        return tr("Payee");
    case kDate:
        return tr("Date");
    case kAmount:
        return tr("Amount");
    }
    return {};
}

void FKUpcomingListModel::reload() {
    // The pair is empty because the model has no rows of its own to exchange; the reset just makes
    // views read the list anew.
    beginResetModel();
    endResetModel();
}
