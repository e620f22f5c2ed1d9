#pragma once

#include <QItemSelectionModel>

#include <functional>

// A selection model that asks before the selected row changes, by a click or a key, and keeps the
// selection when the answer is no.
class FKVetoingSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    FKVetoingSelectionModel(QAbstractItemModel* model, std::function<bool()> mayChange,
                            QObject* parent = nullptr);

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

private:
    // Whether the selection would be other rows than now; only a change is asked about.
    bool changes(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const;
    bool allowed(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const;

    std::function<bool()> _mayChange;
};
