#pragma once

#include "RVGeneralTableView.h"

// The splits sheet's table: Tab from a row's category, its last cell, goes back to the row's amount,
// which the category may have just filled with the remainder.
class FKSplitsTableView : public RVGeneralTableView {
    Q_OBJECT
public:
    using RVGeneralTableView::RVGeneralTableView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
