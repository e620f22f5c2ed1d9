#pragma once

#include <QAbstractTableModel>

#include <functional>

class FKSplitsController;

// The splits sheet's ten rows over its controller; the columns are the rows' keys.
class FKSplitsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kMemo, kAmount, kClass, kCategory, kColumnCount };

    // `numberFormat` tells how amounts are typed; the controller is not owned.
    FKSplitsTableModel(FKSplitsController& controller, std::function<int()> numberFormat,
                       QObject* parent = nullptr);

    static const char* keyOf(int column);
    // The rows changed under the model.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A typed amount was no amount a database holds and the cell kept its value.
    void amountRefused();

private:
    FKSplitsController& _controller;
    std::function<int()> _numberFormat;
    int _shownRows = 0;
};
