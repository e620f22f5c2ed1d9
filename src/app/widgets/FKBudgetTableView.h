#pragma once

#include "FKSingleEditTableView.h"

// The budget table.
class FKBudgetTableView : public FKSingleEditTableView {
    Q_OBJECT
public:
    using FKSingleEditTableView::FKSingleEditTableView;
};
