/*
 * Lays out the fields for an account's online access and serves as the view of a controller that
 * decides what happens with them. The controller exchanges the fields as one FKOnlineSetupForm
 * through form and showForm, and sets single values when a bank, an account number or a client UID
 * becomes known. The sheet also makes the bank chooser, the account list and the password dialog,
 * and passes the first two's controllers to its own. After changes that can affect them,
 * updateOnlineControls sets anew which controls are enabled.
 */
#include "FKOnlineSetupSheet.h"

#include "FKAccountPasswordDialog.h"
#include "FKBankListSelectController.h"
#include "FKBankListSelectSheet.h"
#include "FKOkAlert.h"
#include "FKOnlineSetupController.h"
#include "FKSelectOnlineAccountController.h"
#include "FKSelectOnlineAccountSheet.h"
#include "QtText.h"
#include "SheetButton.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The sub-panels must be made before the controller, which takes the controllers of two of them.
// Members are initialised in the order of their declaration, so _controller has to stay below the
// three pointers in the class.
FKOnlineSetupSheet::FKOnlineSetupSheet(QWidget* mainWindow, const std::shared_ptr<FKBlowfishContext>& context,
                                       std::vector<std::string> typeNames, FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _bankSheet(new FKBankListSelectSheet(mainWindow, guard)),
      _accountSheet(new FKSelectOnlineAccountSheet(mainWindow, std::move(typeNames), guard)),
      _passwordDialog(new FKAccountPasswordDialog(mainWindow)),
      _controller(std::make_unique<FKOnlineSetupController>(*this, context, _bankSheet->controller(),
                                                            _accountSheet->controller())) {
    setObjectName("onlineSetup");
    setWindowTitle(tr("Online Setup"));
    setDelegate(_controller.get());
    _controller->setPanel(this);
    _online = new QCheckBox(tr("Online access for this account"));
    _online->setObjectName("online");
    connect(_online, &QCheckBox::toggled, this, &FKOnlineSetupSheet::updateOnlineControls);
    _onlineBox = new QGroupBox(tr("Online banking"));
    auto* form = new QFormLayout(_onlineBox);
    // The button is made before its field because addField puts both in one row.
    _selectBank = makeButton(tr("Select Bank..."), "selectBank", &FKOnlineSetupController::selectBank);
    _bankName = addField(form, tr("Bank:"), "bankName", _selectBank);
    // The user can't type a bank's name; the field is filled only by showForm and showBankName.
    _bankName->setReadOnly(true);
    _customerId = addField(form, tr("Customer ID:"), "customerId");
    _password = addField(form, tr("Password:"), "password");
    _password->setEchoMode(QLineEdit::Password);
    _clientUID = addField(form, tr("Client UID:"), "clientUID");
    _selectAccount =
        makeButton(tr("Select Account..."), "selectAccount", &FKOnlineSetupController::selectAccount);
    _accountNumber = addField(form, tr("Account number:"), "accountNumber", _selectAccount);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_online);
    layout->addWidget(_onlineBox);
    layout->addWidget(makeButtonBox());
    setMinimumWidth(460);
    // A new check box is unchecked and emits no toggled signal, so the first state, with the box
    // of fields disabled, has to be set by hand.
    updateOnlineControls();
}

// The sub-panels are the main window's children: they go with this sheet.
FKOnlineSetupSheet::~FKOnlineSetupSheet() {
    // If the main window is being destroyed it may have deleted these children already; the
    // QPointers are null then and delete does nothing.
    delete _passwordDialog;
    delete _accountSheet;
    delete _bankSheet;
}

// Adds a labelled line edit, with a button beside it if one is given. For a plain field the form
// makes the label and ties it to the field; for a row that is a layout it would not, so the label
// is made here and given its buddy, which keeps a shortcut in the label working.
QLineEdit* FKOnlineSetupSheet::addField(QFormLayout* form, const QString& label, const char* name,
                                        QWidget* button) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    if (!button) {
        form->addRow(label, field);
        return field;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    auto* title = new QLabel(label);
    title->setBuddy(field);
    form->addRow(title, row);
    return field;
}

QPushButton* FKOnlineSetupSheet::makeButton(const QString& title, const char* name,
                                            void (FKOnlineSetupController::*action)()) {
    return sheetButton(this, title, name, *_controller, action);
}

void FKOnlineSetupSheet::setAccount(const std::shared_ptr<FKDAccount>& account) {
    _controller->setAccount(account);
    // showForm is not the only thing that matters here: canSelectAccount asks the controller,
    // whose account has just changed.
    updateOnlineControls();
}

void FKOnlineSetupSheet::updateOnlineControls() {
    _onlineBox->setEnabled(_online->isChecked());
    // Set apart from the box: the button can be used only if Online is checked and the controller
    // allows it, since a child of a disabled box stays disabled whatever is set here.
    _selectAccount->setEnabled(_controller->canSelectAccount());
}

// Reads every field as it stands, including those in the disabled box, so unchecking Online does
// not blank what was typed.
FKOnlineSetupForm FKOnlineSetupSheet::form() const {
    return {.online = _online->isChecked(),
            .bankName = toStdString(_bankName->text()),
            .customerId = toStdString(_customerId->text()),
            .password = toStdString(_password->text()),
            .clientUID = toStdString(_clientUID->text()),
            .accountNumber = toStdString(_accountNumber->text())};
}

void FKOnlineSetupSheet::showForm(const FKOnlineSetupForm& form) {
    // If this changes the check box, toggled runs updateOnlineControls while the fields below
    // still hold their old text. The call at the end repeats it with the whole form in place, and
    // also covers the case where the box did not change.
    _online->setChecked(form.online);
    _bankName->setText(toQString(form.bankName));
    _customerId->setText(toQString(form.customerId));
    _password->setText(toQString(form.password));
    _clientUID->setText(toQString(form.clientUID));
    _accountNumber->setText(toQString(form.accountNumber));
    updateOnlineControls();
}

void FKOnlineSetupSheet::showBankName(const std::string& name) {
    _bankName->setText(toQString(name));
    // The controller's answer on selecting an account is asked again once a bank's name has been
    // put in.
    updateOnlineControls();
}

void FKOnlineSetupSheet::showAccountNumber(const std::string& number) {
    _accountNumber->setText(toQString(number));
}

void FKOnlineSetupSheet::showClientUID(const std::string& clientUID) {
    _clientUID->setText(toQString(clientUID));
}

// A sub-panel's answer comes while this sheet is coming back: the alert waits until it is up.
void FKOnlineSetupSheet::alert(const std::string& message) {
    // The message is copied, since the caller's string may be gone when the timer fires. With the
    // sheet as context the alert is dropped if the sheet is destroyed first.
    QTimer::singleShot(0, this, [this, message] { FKOkAlert::open(this, message); });
}

void FKOnlineSetupSheet::askForPassword(const std::string& accountName) {
    // The password entered goes to the controller and is not put into the sheet's own password
    // field.
    _passwordDialog->controller().askForPasswordForAccount(accountName, [this](const std::string& password) {
        UserAction::run(this, [&] { _controller->passwordEntered(password); });
    });
}

void FKOnlineSetupSheet::showBankChooser() {
    // The chooser's panel controller is given this sheet's controller as the one it takes over
    // from; showAccountList does the same with the account list.
    _bankSheet->panelController().switchFrom(*_controller);
}

void FKOnlineSetupSheet::showAccountList() {
    _accountSheet->panelController().switchFrom(*_controller);
}
