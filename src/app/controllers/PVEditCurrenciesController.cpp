/*
 * Keeps the currency list, sorted by number, and the base-currency pop-up in step: awakeFromNib
 * and didUpdateList both rebuild the pop-up from the stored currencies. Adding, deleting and
 * edited values are checked before the list's own handling goes on, and a refusal is explained in
 * an alert. A change of base goes through the view's confirmation first.
 */
#include "PVEditCurrenciesController.h"

#include "FKDCurrency.h"
#include "FKListView.h"
#include "Localized.h"
#include "PVEditCurrenciesView.h"

namespace {
// The cast is unchecked; it holds because createList and createNewObject supply only currencies to
// this list.
FKDCurrency& currencyOf(FKDRecord& record) {
    return static_cast<FKDCurrency&>(record);
}
} // namespace

void PVEditCurrenciesController::awakeFromNib() {
    FKListController::awakeFromNib();
    updateBaseCurrencyPopup();
}

void PVEditCurrenciesController::didUpdateList() {
    updateBaseCurrencyPopup();
}

void PVEditCurrenciesController::add() {
    if (FKDCurrency::canAddCurrency()) {
        FKListController::add();
    } else if (view()) {
        stopEditing();
        view()->selectRows({});
        view()->showAlert(
            localized("Cannot Add Currency"),
            localized(
                "Cannot add a new currency because the maximum number of currencies has been reached."));
    }
}

void PVEditCurrenciesController::deleteSelected() {
    // The whole selection is checked before anything is deleted, so one currency in use keeps all
    // the selected ones.
    for (const Pointer& record : selectedObjects()) {
        if (currencyOf(*record).isInUse()) {
            stopEditing();
            view()->showAlert(localized("You can't delete a currency that is in use."));
            return;
        }
    }
    FKListController::deleteSelected();
}

void PVEditCurrenciesController::setBaseCurrency(int currencyId) {
    stopEditing();
    if (!_currenciesView) return;
    // The pop-up may already show the chosen item, so cancelling rebuilds it from the unchanged
    // base currency.
    _currenciesView->confirm(
        localized("Are you sure you want to make the selected currency your base currency?"),
        [this, currencyId] {
            // Looked up by number only when the user agrees; if no currency has that number by
            // then, the base stays as it is.
            if (auto currency = FKDCurrency::findFirstByCurrencyId(currencyId)) currency->becomeBase();
            updateList(true);
        },
        [this] { updateBaseCurrencyPopup(); });
}

void PVEditCurrenciesController::updateBaseCurrencyPopup() {
    if (!_currenciesView) return;
    std::vector<std::pair<std::string, int>> items;
    for (const auto& currency : FKDCurrency::currencies())
        items.emplace_back(currency->symbol(), currency->currencyId());
    _currenciesView->setBaseCurrencyItems(items, FKDCurrency::baseCurrencyId());
}

FKDRecord::Records PVEditCurrenciesController::createList() {
    return sorted(FKDCurrency::currencies(),
                  [](const FKDCurrency& a, const FKDCurrency& b) { return a.compareByCurrencyId(b); });
}

FKListController::Pointer PVEditCurrenciesController::createNewObject() {
    auto currency = FKDCurrency::createWithFreeCurrencyId();
    if (!currency) return nullptr;
    currency->setSymbol("");
    currency->setConversion(1.0);
    return currency;
}

bool PVEditCurrenciesController::validateValue(FKDRecord& record, const std::string& key,
                                               const Value& value) {
    FKDCurrency& currency = currencyOf(record);
    std::optional<FKError> error;
    // A key other than these two is accepted without a check.
    if (key == "symbol") error = currency.validateSymbol(value.stringValue());
    if (key == "conversion") error = currency.validateConversion(value.doubleValue());
    if (error && view()) view()->showAlert(error->description);
    return !error;
}
