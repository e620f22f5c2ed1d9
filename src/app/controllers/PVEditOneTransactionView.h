#pragma once

#include <functional>
#include <memory>
#include <string>

class FKDTransaction;
class PVPanelView;

// The transaction editor's sheet, as its controller sees it.
class PVEditOneTransactionView {
public:
    // What the document reads again after the editor changed the file.
    struct Reloads {
        bool transactions = false;
        bool classes = false;
        bool categories = false;
        bool transactionTypes = false;
        bool payees = false;
        std::shared_ptr<FKDTransaction> select; // the transaction to select afterwards, if any
    };

    // The fields whose value the editor can refuse or question.
    enum class Field { CheckNumber, Category, TransactionClass };

    virtual ~PVEditOneTransactionView() = default;
    virtual PVPanelView& panelView() = 0;
    // The edited values or what is enabled and shown changed: show them again.
    virtual void valuesChanged() = 0;
    // Takes what is being typed in the focused field.
    virtual void commitEditing() = 0;
    virtual void alert(const std::string& message) = 0;
    // Asks `message` with the default button "Cancel" and the button `action`; calls `onConfirm` only
    // for `action`.
    virtual void confirm(const std::string& message, const std::string& action,
                         std::function<void()> onConfirm) = 0;
    // An alert with the single button "OK"; then the field has the focus, its text kept and selected.
    virtual void refuse(Field field, const std::string& message) = 0;
    // Asks `message` about the field's value with the default button "Cancel" and the button `action`;
    // calls `onConfirm` only for `action`. Cancel puts the focus back in the field, its text selected.
    virtual void confirmField(Field field, const std::string& message, const std::string& action,
                              std::function<void()> onConfirm) = 0;
    virtual void reload(const Reloads& reloads) = 0;
};
