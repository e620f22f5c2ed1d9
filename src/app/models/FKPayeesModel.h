#pragma once

#include <QAbstractListModel>

#include <functional>
#include <memory>

class FKDPayee;
template <class R, class IncludeObject> class ZuDynamicArray;

// The payees window's one column: a snapshot of the document's payees by name, taken anew on every
// payee record notification. Renaming a row is handed to `rename`, which saves it.
class FKPayeesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Rename = std::function<void(const QString& name, int row)>;

    FKPayeesModel(const ZuDynamicArray<FKDPayee, void>& payees, Rename rename, QObject* parent = nullptr);
    ~FKPayeesModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record identifier of a row, 0 past the end; the row of an identifier, -1 when not shown.
    int64_t identifierAt(int row) const;
    int rowOf(int64_t identifier) const;
    // Takes a new snapshot.
    void reload();

private:
    struct Snapshot;
    std::unique_ptr<Snapshot> _snapshot;
    Rename _rename;
};
