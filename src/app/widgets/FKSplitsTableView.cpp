/*
 * Sends MoveNext from the category column to the amount in the same row; other moves go straight
 * to QTableView.
 */
#include "FKSplitsTableView.h"

#include "FKSplitsTableModel.h"

QModelIndex FKSplitsTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex current = currentIndex();
    if (action == MoveNext && current.column() == FKSplitsTableModel::kCategory)
        return current.siblingAtColumn(FKSplitsTableModel::kAmount);
    return QTableView::moveCursor(action, modifiers);
}
