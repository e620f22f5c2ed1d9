#pragma once

#include <memory>

class FKDCurrency;

// What the currency calculator tells on OK: the currency and amount typed, and their value in the
// target's currency.
class FKCurrencyTarget {
public:
    virtual ~FKCurrencyTarget() = default;
    virtual void setOriginalCurrency(const std::shared_ptr<FKDCurrency>& currency, double originalAmount,
                                     double targetAmount) = 0;
};
