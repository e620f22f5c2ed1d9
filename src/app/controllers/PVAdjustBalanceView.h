#pragma once

#include <optional>
#include <string>

class PVPanelView;

// The balance sheet: which balance (0 the balance, 1 the cleared balance) and the figure it is to be.
class PVAdjustBalanceView {
public:
    virtual ~PVAdjustBalanceView() = default;

    virtual PVPanelView& panelView() = 0;
    virtual int balanceType() const = 0;
    virtual void setBalance(double amount) = 0;
    // Nothing for a text that is no amount.
    virtual std::optional<double> balance() const = 0;
    // The alert that refuses the balance; the sheet stays up and the field keeps what was typed, selected.
    virtual void refuseBalance(const std::string& message) = 0;
};
