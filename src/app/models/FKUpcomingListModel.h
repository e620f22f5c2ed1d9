#pragma once

#include <QAbstractTableModel>

#include <functional>

class FKUpcomingList;

// The upcoming sheet's table: payee, date and amount of each listed occurrence; no rows while the
// sheet has no list.
class FKUpcomingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kPayee, kDate, kAmount, kColumnCount };
    explicit FKUpcomingListModel(std::function<const FKUpcomingList*()> list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The list was filled again.
    void reload();

private:
    std::function<const FKUpcomingList*()> _list;
};
