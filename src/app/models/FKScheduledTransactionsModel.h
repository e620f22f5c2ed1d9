#pragma once

#include <QAbstractTableModel>

#include <memory>

class FKDScheduledTransaction;
template <class R, class IncludeObject> class ZuDynamicArray;

// The scheduled-transactions window's table: payee, amount and frequency of every schedule by next
// date. It follows the live list row by row, so that a selected row stays selected when a save moves
// it; a change of the templates shows their payees and amounts again.
class FKScheduledTransactionsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kPayee, kAmount, kFrequency, kColumnCount };

    // The list is not owned and must outlive the model.
    explicit FKScheduledTransactionsModel(ZuDynamicArray<FKDScheduledTransaction, void>& list,
                                          QObject* parent = nullptr);
    ~FKScheduledTransactionsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of a schedule's identifier, -1 when not shown.
    int rowOf(int64_t identifier) const;
    int64_t identifierAt(int row) const;
    // The templates' values may have changed.
    void refresh();

private:
    struct Snapshot;
    std::unique_ptr<Snapshot> _snapshot;
};
