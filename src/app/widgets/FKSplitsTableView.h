#pragma once

#include <QTableView>

// The splits sheet's table: Tab from a row's category, its last cell, goes back to the row's amount,
// which the category may have just filled with the remainder.
class FKSplitsTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
