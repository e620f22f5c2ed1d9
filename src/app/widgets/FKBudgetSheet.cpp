/*
 * Edits an amount and a withdrawal flag and hands both to a callback on OK. showBudget() fills the
 * fields before opening the sheet; accept() closes it and then calls _onOK, while Cancel goes to
 * PVSheet::reject() instead.
 */
#include "FKBudgetSheet.h"

#include "PVPanelController.h"
#include "UserAction.h"
#include "ui_BudgetEdit.h"

FKBudgetSheet::FKBudgetSheet(QWidget* mainWindow, FKWorkInProgress* guard, Done onOK)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::BudgetEdit>()), _onOK(std::move(onOK)) {
    _ui->setupUi(this);
    setObjectName("budgetSheet");
    connect(_ui->budgetButtons, &QDialogButtonBox::accepted, this, &FKBudgetSheet::accept);
    connect(_ui->budgetButtons, &QDialogButtonBox::rejected, this, &PVSheet::reject);
}

// Defined here, where the included header makes Ui::BudgetEdit complete for the unique_ptr to
// delete.
FKBudgetSheet::~FKBudgetSheet() = default;

void FKBudgetSheet::showBudget(const QString& description, double amount, bool withdrawal,
                               const QString& currency) {
    _ui->budgetDescriptionField->setText(description);
    _ui->budgetAmountField->setPrefix(currency.isEmpty() ? QString() : currency + ' ');
    setValues(amount, withdrawal);
    open();
    _ui->budgetAmountField->setFocus();
    // Selected so that typing replaces the old amount.
    _ui->budgetAmountField->selectAll();
}

double FKBudgetSheet::amount() const {
    return _ui->budgetAmountField->value();
}

bool FKBudgetSheet::withdrawal() const {
    return _ui->withdrawalCheckBox->isChecked();
}

void FKBudgetSheet::setValues(double amount, bool withdrawal) {
    _ui->budgetAmountField->setValue(amount);
    _ui->withdrawalCheckBox->setChecked(withdrawal);
}

// The typed amount counts even while its field still has the focus.
void FKBudgetSheet::accept() {
    _ui->budgetAmountField->interpretText();
    done(PVPanelController::kOK);
    // The values are read from the fields after done(), so closing must leave them unchanged. A
    // failure in the callback is reported on the parent, as the sheet has already ended.
    UserAction::run(parentWidget(), [this] { _onOK(amount(), withdrawal()); });
}
