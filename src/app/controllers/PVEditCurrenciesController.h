#pragma once

#include "FKListController.h"

class PVEditCurrenciesView;

// The currencies by number and the base currency. A currency in use is not deleted; the base is
// chosen by its number, so the pop-up's order may change under it.
class PVEditCurrenciesController : public FKListController {
public:
    // Not owned; set before awakeFromNib.
    void setCurrenciesView(PVEditCurrenciesView* view) { _currenciesView = view; }
    void awakeFromNib() override;

    void add() override;
    void deleteSelected() override;
    // The pop-up's item of `currencyId` was chosen: asks first, then makes it the base.
    void setBaseCurrency(int currencyId);
    // Rebuilds the base pop-up, showing the base currency.
    void updateBaseCurrencyPopup();

protected:
    FKDRecord::Records createList() override;
    Pointer createNewObject() override;
    bool validateValue(FKDRecord& record, const std::string& key, const Value& value) override;
    void didUpdateList() override;

private:
    PVEditCurrenciesView* _currenciesView = nullptr;
};
