/*
 * Declares a sheet that is both a dialog and the view its controller works on. The view methods
 * fall into setters for the accounts, date and amount, getters for what the user entered, and
 * notices such as a refused amount or a completed transfer. Completion is passed on to the
 * callback given at construction.
 */
#pragma once

#include "FKTransferView.h"
#include "PVSheet.h"

#include <functional>
#include <memory>

class FKPreferencesCenter;
class FKTransferController;
class FKWorkInProgress;

namespace Ui {
class Transfer;
}

// The transfer sheet: date, the two accounts, the amount and whether the withdrawal is cleared.
class FKTransferSheet : public PVSheet, public FKTransferView {
    Q_OBJECT
public:
    // Neither is owned; `transferred` runs after each transfer.
    FKTransferSheet(QWidget* mainWindow, FKTransferController& controller, FKPreferencesCenter& preferences,
                    std::function<void()> transferred, FKWorkInProgress* guard);
    // Defined in the .cpp, where Ui::Transfer is a complete type, as unique_ptr needs to delete
    // it.
    ~FKTransferSheet() override;

    PVPanelView& panelView() override { return *this; }
    void setFromAccounts(const std::vector<Item>& items, int64_t selected) override;
    // Unlike the source account, the target may be left without a choice.
    void setToAccounts(const std::vector<Item>& items, std::optional<int64_t> selected) override;
    std::optional<int64_t> fromAccount() const override;
    std::optional<int64_t> toAccount() const override;
    void setDate(Date date) override;
    Date date() const override;
    void setAmountCurrency(const std::shared_ptr<FKDCurrency>& currency) override;
    void setAmount(double amount) override;
    std::optional<double> amount() const override;
    bool cleared() const override;
    void alert(const std::string& message) override;
    void refuseAmount(const std::string& message) override;
    // Calls the callback untested, so the constructor must be given a non-empty one.
    void transferMade() override { _transferred(); }

private:
    std::unique_ptr<Ui::Transfer> _form;
    // Must outlive the sheet, whose destructor still calls it.
    FKTransferController& _controller;
    std::function<void()> _transferred;
};
