#pragma once

#include "FKCurrencyCalculatorView.h"
#include "PVSheet.h"

#include <memory>

class FKCurrencyCalculatorController;
class FKPreferencesCenter;
class FKWorkInProgress;

namespace Ui {
class CurrencyCalculator;
}

// The currency calculator's sheet: the currency and amount typed, the rate, and the amount it makes.
class FKCurrencyCalculatorSheet : public PVSheet, public FKCurrencyCalculatorView {
    Q_OBJECT
public:
    // Neither is owned.
    FKCurrencyCalculatorSheet(QWidget* mainWindow, FKCurrencyCalculatorController& controller,
                              FKPreferencesCenter& preferences, FKWorkInProgress* guard);
    ~FKCurrencyCalculatorSheet() override;

    PVPanelView& panelView() override { return *this; }
    void setCurrencies(const std::vector<Item>& items) override;
    void selectCurrency(int64_t identifier) override;
    void setOriginalAmount(double amount) override;
    std::optional<double> originalAmount() const override;
    void setConversion(double rate, bool enabled) override;
    std::optional<double> conversion() const override;
    void setCalculatedAmount(const std::string& text) override;
    void commitEditing() override {}
    void alert(const std::string& message) override;

private:
    // A number as the user's number format writes it.
    QString numberText(double value, int decimals) const;

    std::unique_ptr<Ui::CurrencyCalculator> _form;
    FKCurrencyCalculatorController& _controller;
    FKPreferencesCenter& _preferences;
};
