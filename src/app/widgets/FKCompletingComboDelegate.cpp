/*
 * Gives a view's cells a combo box editor, each one over the same data source. The editor is
 * filled from the cell's edit-role text, and its current text goes back to the model under that
 * role.
 */
#include "FKCompletingComboDelegate.h"

#include "PVCompletingComboBox.h"

FKCompletingComboDelegate::FKCompletingComboDelegate(PVModelDataSource& dataSource, QObject* parent)
    : QStyledItemDelegate(parent), _dataSource(dataSource) {}

QWidget* FKCompletingComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                                 const QModelIndex& /*index*/) const {
    return new PVCompletingComboBox(_dataSource, parent);
}

void FKCompletingComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The unchecked cast here and in setModelData holds because createEditor makes no other kind
    // of editor.
    static_cast<PVCompletingComboBox*>(editor)->setEditText(index.data(Qt::EditRole).toString());
}

void FKCompletingComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                             const QModelIndex& index) const {
    model->setData(index, static_cast<PVCompletingComboBox*>(editor)->currentText(), Qt::EditRole);
}
