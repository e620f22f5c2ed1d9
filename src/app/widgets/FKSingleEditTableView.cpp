/*
 * Turns the delegate's hints to edit a neighbouring cell into a plain submit before the base
 * closes the editor.
 */
#include "FKSingleEditTableView.h"

void FKSingleEditTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::SubmitModelCache;
    RVGeneralTableView::closeEditor(editor, hint);
    setFocus();
}
