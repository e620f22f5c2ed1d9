#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class FKListController;

// The table of a list window: its rows and cells come from the list controller, one column per
// property named by the column's identifier; a text or, for a flag, a check box.
class FKListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString identifier; // the record property; empty shows nothing
        QString title;
        bool editable = true;
        bool checkBox = false; // a flag, shown and set as a check box
    };

    // The controller is not owned.
    FKListTableModel(FKListController& controller, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After the controller rebuilt its list.
    void reload();

signals:
    // The controller refused the text typed into the cell, and told the user why.
    void refused(const QModelIndex& index, const QString& text);

private:
    FKListController& _controller;
    QList<Column> _columns;
};
