#pragma once

#include "PVPanelController.h"

#include <memory>

class FKDAccount;
class PVAdjustBalanceView;

// Adjust Balance: sets an account's balance or cleared balance to a figure by moving its beginning
// balance. A figure that is no amount is refused and the sheet stays up.
class PVAdjustBalanceController : public PVPanelController {
public:
    explicit PVAdjustBalanceController(PVAdjustBalanceView& view);

    // Shows the account's balance of the kind chosen.
    void setAccount(std::shared_ptr<FKDAccount> account);
    // The balance-type pop-up changed.
    void setBalanceType() { updateControls(); }
    void closePanel() override;
    void aboutToEnd(bool ok) override;

private:
    void updateControls();

    PVAdjustBalanceView& _view;
    std::shared_ptr<FKDAccount> _account;
};
