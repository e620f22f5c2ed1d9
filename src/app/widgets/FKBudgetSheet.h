#pragma once

#include "PVSheet.h"

#include <functional>
#include <memory>

namespace Ui {
class BudgetEdit;
}

// The monthly budget of one row: an amount that is never negative and whether it is a withdrawal.
class FKBudgetSheet : public PVSheet {
    Q_OBJECT
public:
    // OK hands the amount and the withdrawal flag to `onOK`.
    using Done = std::function<void(double amount, bool withdrawal)>;

    FKBudgetSheet(QWidget* mainWindow, FKWorkInProgress* guard, Done onOK);
    ~FKBudgetSheet() override;

    // `currency` is the base currency's symbol, shown before the amount.
    void showBudget(const QString& description, double amount, bool withdrawal, const QString& currency);
    double amount() const;
    bool withdrawal() const;
    void setValues(double amount, bool withdrawal);
    void accept() override;

private:
    std::unique_ptr<Ui::BudgetEdit> _ui;
    Done _onOK;
};
