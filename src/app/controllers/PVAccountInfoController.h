#pragma once

#include "PVPanelController.h"

#include <cstdint>
#include <functional>
#include <memory>

class FKDAccount;
class PVAccountInfoView;

// New Account and Account Information: fills the account sheet from an account (none: a new one), and on
// OK checks the name, applies the fields and saves the account with its account category. Cancel leaves
// the stored account as it was; both forget the account.
class PVAccountInfoController : public PVPanelController {
public:
    // Told of each new account once it is saved (the main window selects it).
    using AccountMade = std::function<void(const std::shared_ptr<FKDAccount>&)>;

    explicit PVAccountInfoController(PVAccountInfoView& view, AccountMade accountMade = {});

    // nullptr for a new account; fills the sheet.
    void setAccount(std::shared_ptr<FKDAccount> account);
    const std::shared_ptr<FKDAccount>& currentAccount() const { return _account; }
    // Fills the sheet from the current account and shows it.
    void showPanel();
    // The icon the user chose in the icon window.
    void setIcon(int index);
    int iconIndex() const { return _iconIndex; }
    // Refuses a name or amount with an alert, the sheet staying up; otherwise saves and ends.
    void closePanel() override;
    void aboutToEnd(bool ok) override;
    // Back from another sheet: the bank row shows the account as it is now.
    void aboutToSwitch() override { updateBankInfo(); }
    void updateBankInfo();

private:
    void setupFromCurrentAccount();

    PVAccountInfoView& _view;
    AccountMade _accountMade;
    std::shared_ptr<FKDAccount> _account;
    int _iconIndex = 0;
    // The currency the account has, and the one the pop-up showed for it.
    int64_t _storedCurrencyId = 0;
    int64_t _shownCurrencyId = 0;
};
