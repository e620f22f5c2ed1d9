/*
 * Converts an amount from a chosen currency into a target currency, either on its own through show
 * or for an editor through openFrom. Both set the target first and then call prepare, which fills
 * the view, so setView must have supplied a view before. Each change of currency or amount leads
 * to showCalculatedAmount, and aboutToEnd hands the result to the editor's target and drops all
 * three pointers.
 */
#include "FKCurrencyCalculatorController.h"

#include "FKAmountRange.h"
#include "FKAmountRefusal.h"
#include "FKCurrencyCalculatorView.h"
#include "FKCurrencyTarget.h"
#include "FKDCurrency.h"
#include "FKMoney.h"

#include <cmath>

void FKCurrencyCalculatorController::setView(FKCurrencyCalculatorView* view) {
    _view = view;
    setPanel(view ? &view->panelView() : nullptr);
}

void FKCurrencyCalculatorController::show() {
    _target = nullptr;
    _targetCurrency = nullptr;
    prepare();
    showPanel();
}

void FKCurrencyCalculatorController::openFrom(PVPanelController& editor, FKCurrencyTarget& target,
                                              const std::shared_ptr<FKDCurrency>& targetCurrency,
                                              double amount) {
    _target = &target;
    _targetCurrency = targetCurrency;
    prepare();
    _view->setOriginalAmount(amount);
    // prepare has already shown a result, but from the amount before this one.
    showCalculatedAmount();
    switchFrom(editor);
}

// A new database has no "DM": the base currency stands in.
void FKCurrencyCalculatorController::prepare() {
    if (!_targetCurrency) _targetCurrency = FKDCurrency::findFirstBySymbol(kMenuCurrencySymbol);
    if (!_targetCurrency) _targetCurrency = FKDCurrency::baseCurrency();
    _currentCurrency = _targetCurrency;
    std::vector<FKCurrencyCalculatorView::Item> items;
    for (const auto& currency : FKDCurrency::currencies())
        items.emplace_back(currency->identifier(), currency->symbol());
    _view->setCurrencies(items);
    if (_currentCurrency) _view->selectCurrency(_currentCurrency->identifier());
    showConversion();
}

void FKCurrencyCalculatorController::changeCurrency(int64_t identifier) {
    // An identifier that finds nothing leaves the current currency selected.
    if (auto currency = FKDCurrency::find(identifier)) _currentCurrency = currency;
    showConversion();
}

void FKCurrencyCalculatorController::showConversion() {
    _view->setConversion(FKMoney::conversionFactor(_targetCurrency, _currentCurrency),
                         _currentCurrency != _targetCurrency);
    showCalculatedAmount();
}

void FKCurrencyCalculatorController::calculate() {
    _view->commitEditing();
    showCalculatedAmount();
}

double FKCurrencyCalculatorController::roundToCents(double amount) {
    double hundredths = amount * 100.0;
    if (!std::isfinite(hundredths) || std::abs(hundredths) >= 9.0e18) return amount;
    return static_cast<double>(std::llround(hundredths)) / 100.0;
}

// A missing amount counts as 0 and a missing factor as 1: 10 at 0.51129 gives 5.1129, rounded to
// 5.11.
double FKCurrencyCalculatorController::targetAmount() const {
    return roundToCents(_view->originalAmount().value_or(0.0) * _view->conversion().value_or(1.0));
}

void FKCurrencyCalculatorController::showCalculatedAmount() {
    _view->setCalculatedAmount(FKMoney::moneyWithAmount(targetAmount(), _targetCurrency).stringValue());
}

void FKCurrencyCalculatorController::closePanel() {
    _view->commitEditing();
    // Tested separately, because targetAmount would take the missing amount as 0 and pass the
    // range check.
    if (!_view->originalAmount()) return _view->alert(FKAmountRefusal("Amount"));
    if (!FKAmountRange::contains(targetAmount())) return _view->alert(FKAmountRefusal("Converted amount"));
    PVPanelController::closePanel();
}

void FKCurrencyCalculatorController::aboutToEnd(bool ok) {
    if (ok && _target)
        _target->setOriginalCurrency(_currentCurrency, _view->originalAmount().value_or(0.0), targetAmount());
    _target = nullptr;
    _currentCurrency = nullptr;
    _targetCurrency = nullptr;
}
