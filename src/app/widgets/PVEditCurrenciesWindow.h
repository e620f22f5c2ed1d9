#pragma once

#include "FKListWindow.h"
#include "PVEditCurrenciesView.h"

class PVEditCurrenciesController;
class QComboBox;

// The currencies list with the base-currency pop-up above it; its items carry currency numbers.
class PVEditCurrenciesWindow : public FKListWindow, public PVEditCurrenciesView {
    Q_OBJECT
public:
    // The controller is not owned and must outlive the window.
    explicit PVEditCurrenciesWindow(PVEditCurrenciesController& controller);
    ~PVEditCurrenciesWindow() override;

    void setBaseCurrencyItems(const std::vector<std::pair<std::string, int>>& items, int selectedId) override;
    void confirm(const std::string& message, std::function<void()> onOk,
                 std::function<void()> onCancel) override;

    QComboBox* basePopup() const { return _base; }

private:
    PVEditCurrenciesController& _currencies;
    QComboBox* _base;
};
