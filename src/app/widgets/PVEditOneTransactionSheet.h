#pragma once

#include "PVEditOneTransactionView.h"
#include "PVSheet.h"

#include <functional>
#include <memory>

class FKDocumentDatabase;
class FKWorkInProgress;
class FKPreferencesCenter;
class FKTransactionComboBoxes;
class PVCompletingComboBox;
class PVEditOneTransactionController;
class QLineEdit;

namespace Ui {
class EditTransaction;
}

// The transaction editor's sheet: payee, date, type, check number, amount, category, class, memo and
// status of one transaction, with the buttons to the splits sheet and the currency calculator. Every
// change goes to the controller, which holds it until OK.
class PVEditOneTransactionSheet : public PVSheet, public PVEditOneTransactionView {
    Q_OBJECT
public:
    using Reload = std::function<void(const Reloads&)>;

    // The controller and the database are not owned; `reload` performs what the controller asks to be
    // read again.
    PVEditOneTransactionSheet(QWidget* mainWindow, PVEditOneTransactionController& controller,
                              const FKDocumentDatabase& database, FKPreferencesCenter& preferences,
                              Reload reload, FKWorkInProgress* guard);
    ~PVEditOneTransactionSheet() override;

    PVPanelView& panelView() override { return *this; }
    void valuesChanged() override;
    void commitEditing() override;
    void alert(const std::string& message) override;
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override;
    void refuse(Field field, const std::string& message) override;
    void confirmField(Field field, const std::string& message, const std::string& action,
                      std::function<void()> onConfirm) override;
    void reload(const Reloads& reloads) override { _reload(reloads); }
    // Shows the types as their list holds them now.
    void open() override;

    PVCompletingComboBox* payee() const { return _payee; }
    PVCompletingComboBox* category() const { return _category; }
    PVCompletingComboBox* transactionClass() const { return _class; }

private:
    void fillTypes();
    void connectFields();
    void onClick(QWidget* button, std::function<void()> action);
    void readControls();
    QLineEdit* fieldEdit(Field field) const;
    // The focus in the field, its text selected.
    void selectField(Field field);

    std::unique_ptr<Ui::EditTransaction> _form;
    PVEditOneTransactionController& _controller;
    const FKDocumentDatabase& _database;
    Reload _reload;
    std::unique_ptr<FKTransactionComboBoxes> _boxes;
    PVCompletingComboBox* _payee;
    PVCompletingComboBox* _category;
    PVCompletingComboBox* _class;
    bool _showing = false;    // the controls are being set from the controller
    bool _committing = false; // their values are going to the controller
};
