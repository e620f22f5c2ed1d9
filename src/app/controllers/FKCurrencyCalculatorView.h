#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PVPanelView;

// The currency calculator's sheet, as its controller sees it. Currencies are told apart by their
// record identifiers: symbols need not be unique.
class FKCurrencyCalculatorView {
public:
    using Item = std::pair<int64_t, std::string>; // identifier, symbol

    virtual ~FKCurrencyCalculatorView() = default;
    virtual PVPanelView& panelView() = 0;
    virtual void setCurrencies(const std::vector<Item>& items) = 0;
    virtual void selectCurrency(int64_t identifier) = 0;
    virtual void setOriginalAmount(double amount) = 0;
    // Nothing for a text that is no amount.
    virtual std::optional<double> originalAmount() const = 0;
    virtual void setConversion(double rate, bool enabled) = 0;
    virtual std::optional<double> conversion() const = 0;
    virtual void setCalculatedAmount(const std::string& text) = 0;
    // Takes what is being typed in the focused field.
    virtual void commitEditing() = 0;
    virtual void alert(const std::string& message) = 0;
};
