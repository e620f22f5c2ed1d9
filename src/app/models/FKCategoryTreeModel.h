#pragma once

#include <QAbstractItemModel>

#include <memory>

class PVEditCategoriesController;

// The categories window's outline: a snapshot of the category tree, taken anew on every reload. Column
// "icon" shows a category's icon, "name" its name; an index's internalId() is the category's record
// identifier.
class FKCategoryTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { kIconColumn = 0, kNameColumn = 1, kColumnCount };

    // The controller is not owned and must outlive the model.
    explicit FKCategoryTreeModel(PVEditCategoriesController& controller, QObject* parent = nullptr);
    ~FKCategoryTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The first column's index of a category shown; invalid for any other identifier.
    QModelIndex indexOf(qint64 identifier) const;
    // Takes a new snapshot from the controller.
    void reload();

private:
    struct Snapshot; // kept out of the header: Qt's moc cannot read the core's C++20 headers

    PVEditCategoriesController& _controller;
    std::unique_ptr<Snapshot> _snapshot;
};
