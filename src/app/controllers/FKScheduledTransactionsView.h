#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKDCurrency;
// Its dates stay out of the windows' headers, which Qt's moc reads.
struct FKScheduledTransactionForm;

// The scheduled-transactions window, as its controller sees it.
class FKScheduledTransactionsView {
public:
    // A pop-up item: the record's identifier and its title.
    struct Choice {
        int64_t identifier;
        std::string title;
        bool operator==(const Choice&) const = default;
    };
    // What is enabled and shown.
    struct Controls {
        bool editable = false; // Delete, Split and every field
        bool repeatEnabled = false;
        bool countShown = false;
        bool alarmShown = false;
        bool categoryAndClassEnabled = false;
        bool applyRevertEnabled = false;
        bool operator==(const Controls&) const = default;
    };
    enum class Field { Amount, RepeatCount, AlarmDays };

    virtual ~FKScheduledTransactionsView() = default;
    virtual void reloadTable() = 0;
    // The table's selected row.
    virtual std::optional<size_t> selectedRow() const = 0;
    // Selects the row, or nothing; the selection's change comes back as selectionDidChange.
    virtual void selectRow(std::optional<size_t> row) = 0;
    virtual bool isKeyWindow() const = 0;
    virtual void bringToFront() = 0;
    // Takes what is being typed in the focused field.
    virtual void commitEditing() = 0;
    virtual void showChoices(const std::vector<Choice>& accounts, const std::vector<Choice>& types) = 0;
    // Shows the values without taking them for the user's changes; the amount in the currency's format.
    virtual void showForm(const FKScheduledTransactionForm& form,
                          const std::shared_ptr<FKDCurrency>& currency) = 0;
    virtual FKScheduledTransactionForm form() const = 0;
    virtual void showControls(const Controls& controls) = 0;
    virtual void focus(Field field) = 0;
    // An alert with the single button "OK" on the window.
    virtual void alert(const std::string& message) = 0;
    // Asks `message` with the default button "Cancel" and the button `action`; calls `onConfirm` only
    // for `action`.
    virtual void confirm(const std::string& message, const std::string& action,
                         std::function<void()> onConfirm) = 0;
};
