#pragma once

#include <QAbstractTableModel>

#include <memory>

class FKDTransaction;
class FKRegister;
class PVReconciliationController;

// The reconciliation table: a row per transaction of the controller's list, in its order, with the
// tick as a check box (none for a void row) and the signed amount. Sorting asks the controller, which
// keeps each tick on its transaction.
class FKReconciliationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kPendingReconcile,
        kDate,
        kType,
        kPayeeName,
        kCategory,
        kTransactionClass,
        kMemo,
        kAmount,
        kBalance,
        kColumnCount
    };

    // Neither is owned; the register gives the running balances and may be null.
    FKReconciliationModel(PVReconciliationController& controller, const FKRegister* reg,
                          QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The controller's list changed.
    void reload();
    // Nothing for a row out of range.
    std::shared_ptr<FKDTransaction> transactionAt(int row) const;
    // -1 when not listed.
    int rowOf(const FKDTransaction& transaction) const;
    static const char* identifier(int column);

private:
    QString text(int column, FKDTransaction& transaction) const;
    double amount(int column, const FKDTransaction& transaction) const;

    PVReconciliationController& _controller;
    const FKRegister* _register;
};
