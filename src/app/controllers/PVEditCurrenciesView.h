#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the currencies window adds to its list: the base-currency pop-up and its question.
class PVEditCurrenciesView {
public:
    virtual ~PVEditCurrenciesView() = default;

    // Symbol and currency number of each item, in order; the item of `selectedId` is shown.
    virtual void setBaseCurrencyItems(const std::vector<std::pair<std::string, int>>& items,
                                      int selectedId) = 0;
    // Asks `message` with the default button "Cancel" and the button "OK"; one of the two runs.
    virtual void confirm(const std::string& message, std::function<void()> onOk,
                         std::function<void()> onCancel) = 0;
};
