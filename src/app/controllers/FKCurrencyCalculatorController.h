#pragma once

#include "PVPanelController.h"

#include <cstdint>
#include <memory>

class FKCurrencyCalculatorView;
class FKCurrencyTarget;
class FKDCurrency;

// The currency calculator: an amount in one currency turned into the target currency at the rates'
// quotient. Opened from the editor it converts into the account's currency and tells the editor on
// OK; opened from the menu it starts on the currency "DM", else on the base currency.
class FKCurrencyCalculatorController : public PVPanelController {
public:
    static constexpr const char* kMenuCurrencySymbol = "DM";

    void setView(FKCurrencyCalculatorView* view);
    // The menu action: nothing is preset.
    void show();
    // In place of `editor`'s sheet, which comes back on OK or Cancel; neither is owned.
    void openFrom(PVPanelController& editor, FKCurrencyTarget& target,
                  const std::shared_ptr<FKDCurrency>& targetCurrency, double amount);

    // The pop-up's choice, by record identifier.
    void changeCurrency(int64_t identifier);
    // Takes a typed rate and shows the result.
    void calculate();
    double targetAmount() const;
    const std::shared_ptr<FKDCurrency>& sourceCurrency() const { return _currentCurrency; }
    const std::shared_ptr<FKDCurrency>& targetCurrency() const { return _targetCurrency; }
    // Refuses an amount that is no amount, or whose conversion a database cannot hold.
    void closePanel() override;
    void aboutToEnd(bool ok) override;

    // Hundredths, half away from zero, in 64 bits.
    static double roundToCents(double amount);

private:
    void prepare();
    void showConversion();
    void showCalculatedAmount();

    FKCurrencyCalculatorView* _view = nullptr;
    FKCurrencyTarget* _target = nullptr;
    std::shared_ptr<FKDCurrency> _currentCurrency;
    std::shared_ptr<FKDCurrency> _targetCurrency;
};
