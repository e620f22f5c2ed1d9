/*
 * Fakes for the scheduled-transactions window and the upcoming sheet, used to run their
 * controllers without real controls. Both keep the last state they were given and return it when
 * asked, so a test can change a field and let the controller read it. They differ in selection:
 * FakeScheduledView reports every selectRow back to its controller, while FakeUpcomingView just
 * stores the row.
 */
#pragma once

#include "FKScheduledTransactionsController.h"
#include "FKUpcomingTransactionsController.h"
#include "FKUpcomingTransactionsView.h"
#include "FakeSheet.h"

#include <optional>
#include <string>
#include <vector>

// The scheduled-transactions window and the upcoming sheet as their controllers see them: they keep
// what they were shown, and selecting a row tells the controller as the table does.
class FakeScheduledView : public FKScheduledTransactionsView {
public:
    // Only the reference is kept, so the controller must outlive this view.
    explicit FakeScheduledView(FKScheduledTransactionsController& controller) : _controller(controller) {}

    void reloadTable() override {}
    std::optional<size_t> selectedRow() const override { return selected; }
    void selectRow(std::optional<size_t> row) override {
        // Stored before the controller is told, because a controller that asks for selectedRow
        // during the call must get the new row. The call is made for an empty or unchanged row
        // too.
        selected = row;
        _controller.selectionDidChange();
    }
    bool isKeyWindow() const override { return key; }
    void bringToFront() override { ++broughtToFront; }
    void commitEditing() override {}
    void showChoices(const std::vector<Choice>& accountItems, const std::vector<Choice>& typeItems) override {
        accounts = accountItems;
        types = typeItems;
    }
    void showForm(const FKScheduledTransactionForm& value, const std::shared_ptr<FKDCurrency>&) override {
        // form() hands the same object back, so a test edits shown the way a user fills in the
        // fields.
        shown = value;
    }
    FKScheduledTransactionForm form() const override { return shown; }
    void showControls(const Controls& value) override { controls = value; }
    void focus(Field field) override { focused = field; }
    void alert(const std::string& message) override { alerts.push_back(message); }
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override {
        asked.push_back(message + " / " + action);
        // A yes runs onConfirm at once, inside the controller's call; a no drops it and leaves
        // just the entry in asked.
        if (answer) onConfirm();
    }

    // Chooses a row as a click does: only when the controller lets the selection change.
    bool click(size_t row) {
        // A refusal leaves the old row selected and sends no selectionDidChange. Calling selectRow
        // directly skips this question.
        if (!_controller.shouldChangeSelection()) return false;
        selectRow(row);
        return true;
    }

    std::optional<size_t> selected;
    bool key = true;
    int broughtToFront = 0;
    std::vector<Choice> accounts, types;
    FKScheduledTransactionForm shown;
    Controls controls;
    std::optional<Field> focused;
    std::vector<std::string> alerts, asked;
    bool answer = true;

private:
    FKScheduledTransactionsController& _controller;
};

class FakeUpcomingView : public FKUpcomingTransactionsView {
public:
    // FakeSheet has no constructor for its controller, and delegate() would return null without
    // this assignment.
    explicit FakeUpcomingView(PVPanelController* controller) { sheet.controller = controller; }

    PVPanelView& panelView() override { return sheet; }
    int durationIndex() const override { return duration; }
    void selectDuration(int index) override { duration = index; }
    void reloadRows() override { ++reloads; }
    std::optional<size_t> selectedRow() const override { return selected; }
    void selectRow(size_t row) override { selected = row; }
    // Empties the optional, which is not the same as selecting row 0.
    void deselectAll() override { selected.reset(); }
    void enableButtons(bool all, bool selection) override {
        recordAllEnabled = all;
        selectionEnabled = selection;
    }
    void alert(const std::string& message) override { alerts.push_back(message); }

    FakeSheet sheet;
    // Read by the controller and also set by it, so a test can give a starting index and then see
    // where it ended up.
    int duration = 0;
    int reloads = 0;
    std::optional<size_t> selected;
    bool recordAllEnabled = false, selectionEnabled = false;
    std::vector<std::string> alerts;
};
