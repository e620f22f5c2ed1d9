#pragma once

#include "PVAdjustBalanceView.h"
#include "PVSheet.h"

#include <memory>

class FKPreferencesCenter;

namespace Ui {
class AdjustBalance;
}

// The balance sheet over its controller: the kind of balance and the figure it is to be.
class PVAdjustBalanceSheet : public PVSheet, public PVAdjustBalanceView {
    Q_OBJECT
public:
    PVAdjustBalanceSheet(QWidget* mainWindow, FKPreferencesCenter* preferences,
                         FKWorkInProgress* guard = nullptr);
    ~PVAdjustBalanceSheet() override;

    PVPanelView& panelView() override { return *this; }
    int balanceType() const override;
    void setBalance(double amount) override;
    std::optional<double> balance() const override;
    void refuseBalance(const std::string& message) override;

signals:
    void balanceTypeChanged();

private:
    std::unique_ptr<Ui::AdjustBalance> _ui;
};
