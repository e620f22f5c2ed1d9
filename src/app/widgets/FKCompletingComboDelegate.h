#pragma once

#include <QStyledItemDelegate>

class PVModelDataSource;

// Edits a cell in a combo box over a data source that completes with our own completion.
class FKCompletingComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The data source is not owned.
    FKCompletingComboDelegate(PVModelDataSource& dataSource, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    PVModelDataSource& _dataSource;
};
