#pragma once

#include "RVGeneralTableView.h"

// A table whose editing ends with the cell: Return, Tab and Backtab close the editor without opening
// the next cell, and the table keeps the focus.
class FKSingleEditTableView : public RVGeneralTableView {
    Q_OBJECT
public:
    using RVGeneralTableView::RVGeneralTableView;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};
