#pragma once

#include "FKSplitsView.h"
#include "PVSheet.h"

#include <memory>

class FKPreferencesCenter;
class FKSplitsController;
class FKSplitsTableModel;
class FKWorkInProgress;
class PVCategoriesDataSource;
class PVClassesDataSource;
class QTableView;

namespace Ui {
class Splits;
}

// The splits sheet: the ten split rows of a transaction in a table, the totals under it, and Clear
// and Adjust.
class FKSplitsSheet : public PVSheet, public FKSplitsView {
    Q_OBJECT
public:
    // Neither is owned.
    FKSplitsSheet(QWidget* mainWindow, FKSplitsController& controller, FKPreferencesCenter& preferences,
                  FKWorkInProgress* guard);
    ~FKSplitsSheet() override;

    PVPanelView& panelView() override { return *this; }
    void reloadRows() override;
    void showTotals(double splitTotal, double remainder, double transactionTotal) override;
    void selectRow(int row) override;

    QTableView* table() const;

private:
    std::unique_ptr<Ui::Splits> _form;
    FKSplitsController& _controller;
    std::unique_ptr<PVClassesDataSource> _classes;
    std::unique_ptr<PVCategoriesDataSource> _categories;
    FKSplitsTableModel* _model;
};
