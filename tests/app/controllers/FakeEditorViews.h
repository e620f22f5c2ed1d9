#pragma once

#include "Date.h"
#include "FKCurrencyCalculatorView.h"
#include "FKSplitsView.h"
#include "FKTransferView.h"
#include "PVEditOneTransactionView.h"
#include "PVPanelView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The sheets of the transaction editors, as their controllers see them: they remember what they were
// told and answer questions as the test sets them.
class FakeEditorPanel : public PVPanelView {
public:
    explicit FakeEditorPanel(PVPanelController* delegate) : _delegate(delegate) {}
    PVPanelController* delegate() const override { return _delegate; }
    std::string name() const override { return "fake"; }
    bool isVisible() const override { return visible; }
    void beginSheet() override { visible = true; }
    void endSheet(int code) override {
        visible = false;
        lastCode = code;
    }

    bool visible = false;
    // Stays -1 until a sheet has ended. Beginning another sheet does not reset it, so it then
    // still holds the previous code.
    int lastCode = -1;

private:
    // Not owned; the test keeps the controller.
    PVPanelController* _delegate;
};

class FakeEditorView : public PVEditOneTransactionView {
public:
    explicit FakeEditorView(PVPanelController* delegate) : panel(delegate) {}
    PVPanelView& panelView() override { return panel; }
    void valuesChanged() override { ++changes; }
    void commitEditing() override {}
    void alert(const std::string& message) override { alerts.push_back(message); }
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override {
        // The question is noted before it is answered, so it is on record even when the answer is
        // no. With a yes, onConfirm runs inside this call, before the controller gets control
        // back.
        asked.push_back(message + " / " + action);
        if (answer) onConfirm();
    }
    void refuse(Field field, const std::string& message) override {
        // Kept apart from alerts. The two vectors grow together, so refused[i] belongs to
        // refusedFields[i].
        refused.push_back(message);
        refusedFields.push_back(field);
    }
    void confirmField(Field field, const std::string& message, const std::string& action,
                      std::function<void()> onConfirm) override {
        // Goes on to confirm, so the question also lands in asked. A plain confirm adds to asked
        // alone, and the indexes of the two vectors match only while every question has a field.
        askedFields.push_back(field);
        confirm(message, action, std::move(onConfirm));
    }
    void reload(const Reloads& value) override { reloads.push_back(value); }

    FakeEditorPanel panel;
    int changes = 0;
    // Questions are accepted unless a test sets this to false.
    bool answer = true;
    std::vector<std::string> alerts;
    std::vector<std::string> asked;
    std::vector<Field> askedFields;
    std::vector<std::string> refused;
    std::vector<Field> refusedFields;
    std::vector<Reloads> reloads;
};

class FakeSplitsView : public FKSplitsView {
public:
    explicit FakeSplitsView(PVPanelController* delegate) : panel(delegate) {}
    PVPanelView& panelView() override { return panel; }
    void reloadRows() override {}
    void showTotals(double split, double remainder, double total) override {
        // Order is split, remainder, total. The vector is empty until the first call, which tells
        // "not shown" from three zeros.
        totals = {split, remainder, total};
    }
    void selectRow(int row) override { selected = row; }

    FakeEditorPanel panel;
    std::vector<double> totals;
    int selected = -1;
};

class FakeCalculatorView : public FKCurrencyCalculatorView {
public:
    explicit FakeCalculatorView(PVPanelController* delegate) : panel(delegate) {}
    PVPanelView& panelView() override { return panel; }
    void setCurrencies(const std::vector<Item>& value) override { items = value; }
    void selectCurrency(int64_t identifier) override { selected = identifier; }
    void setOriginalAmount(double amount) override { original = amount; }
    std::optional<double> originalAmount() const override { return original; }
    void setConversion(double value, bool enabled) override {
        // The rate is stored whether or not the field is enabled, and conversion() returns it in
        // both cases.
        rate = value;
        rateEnabled = enabled;
    }
    std::optional<double> conversion() const override { return rate; }
    void setCalculatedAmount(const std::string& text) override { calculated = text; }
    void commitEditing() override {}
    void alert(const std::string& message) override { alerts.push_back(message); }

    FakeEditorPanel panel;
    std::vector<std::string> alerts;
    std::vector<Item> items;
    int64_t selected = -1;
    // An empty optional is what the controller reads as a field without a value, which differs
    // from 0.0. It starts that way until the controller or the test sets it.
    std::optional<double> original;
    std::optional<double> rate;
    bool rateEnabled = false;
    std::string calculated;
};

class FakeTransferView : public FKTransferView {
public:
    explicit FakeTransferView(PVPanelController* delegate) : panel(delegate) {}
    PVPanelView& panelView() override { return panel; }
    // Replaces the list and the choice together, and does not check that the selected account is
    // in the list.
    void setFromAccounts(const std::vector<Item>& value, int64_t selected) override {
        fromItems = value;
        from = selected;
    }
    // Here the choice may be empty, so a call without one clears whatever To account was set
    // before.
    void setToAccounts(const std::vector<Item>& value, std::optional<int64_t> selected) override {
        toItems = value;
        to = selected;
    }
    std::optional<int64_t> fromAccount() const override { return from; }
    std::optional<int64_t> toAccount() const override { return to; }
    void setDate(Date value) override { date_ = value; }
    Date date() const override { return date_; }
    void setAmountCurrency(const std::shared_ptr<FKDCurrency>& currency) override {
        amountCurrency = currency;
    }
    void setAmount(double value) override { amount_ = value; }
    std::optional<double> amount() const override { return amount_; }
    bool cleared() const override { return isCleared; }
    void alert(const std::string& message) override { alerts.push_back(message); }
    // The prefix keeps both kinds of refusal in one list, in order, and still lets a test tell an
    // alert tied to the amount field from a general one.
    void refuseAmount(const std::string& message) override { alerts.push_back("amount: " + message); }
    void transferMade() override { ++transfers; }

    FakeEditorPanel panel;
    std::vector<Item> fromItems, toItems;
    std::optional<int64_t> from, to;
    Date date_{};
    std::shared_ptr<FKDCurrency> amountCurrency;
    std::optional<double> amount_;
    // The controller has no call here to change this, so a value set by a test stays when the
    // sheet is shown again.
    bool isCleared = false;
    std::vector<std::string> alerts;
    int transfers = 0;
};
