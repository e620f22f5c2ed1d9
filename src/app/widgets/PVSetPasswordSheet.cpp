/*
 * Lays out two or three masked password fields and gives a controller access to them by field
 * identifier. The Set kind has no old password field; its pointer stays null, and the methods that
 * could meet it allow for that. OK and Cancel reach the same controller through the base sheet, so
 * nothing here compares or stores passwords.
 */
#include "PVSetPasswordSheet.h"

#include "FKOkAlert.h"
#include "PVSetPasswordController.h"
#include "QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// The base gets no work-in-progress guard, so opening this sheet does not hold one.
PVSetPasswordSheet::PVSetPasswordSheet(QWidget* mainWindow, PVSetPasswordController& controller, Kind kind)
    : PVSheet(mainWindow, &controller), _controller(controller) {
    bool change = kind == Kind::Change;
    setObjectName(change ? "changePassword" : "setPassword");
    setWindowTitle(change ? tr("Change Password") : tr("Set Password"));
    // What the password does, without promising more: only the stored logins are encrypted.
    QString does = tr("Fenmark asks for the password before it opens this database, and it encrypts the "
                      "online banking logins stored in it. The rest of the database is not encrypted: "
                      "other programs can still read its accounts and transactions.");
    auto* intro = new QLabel((change ? tr("Enter your old password, then the new one twice. Leave the new "
                                          "password empty to remove the password.")
                                     : tr("Enter the new password twice.")) +
                             "\n\n" + does);
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    if (change) _oldPassword = addField(form, tr("Old password:"), "oldPassword");
    _newPassword = addField(form, tr("New password:"), "newPassword");
    _confirmNewPassword = addField(form, tr("Confirm password:"), "confirmNewPassword");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(makeButtonBox());
    setMinimumWidth(380);
}

PVSetPasswordSheet::~PVSetPasswordSheet() {
    // The controller is still called here, so it must exist until the sheet has been destroyed.
    _controller.forgetSheet(*this);
}

QLineEdit* PVSetPasswordSheet::addField(QFormLayout* form, const QString& label, const char* name) {
    // Made without a parent; the sheet takes ownership once the form is added to its layout.
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    form->addRow(label, field);
    return field;
}

QLineEdit* PVSetPasswordSheet::field(Field field) const {
    switch (field) {
    case Field::OldPassword:
        return _oldPassword;
    case Field::NewPassword:
        return _newPassword;
    case Field::ConfirmNewPassword:
        return _confirmNewPassword;
    }
    // Reached only by a value outside the enumeration, but callers need the null check anyway for
    // the Set sheet's old password.
    return nullptr;
}

std::string PVSetPasswordSheet::text(Field which) const {
    QLineEdit* edit = field(which);
    // A field the sheet lacks reads as empty text, just like one left blank.
    return edit ? toStdString(edit->text()) : std::string();
}

void PVSetPasswordSheet::clearFields() {
    for (QLineEdit* edit : {_oldPassword, _newPassword, _confirmNewPassword})
        if (edit) edit->clear();
}

void PVSetPasswordSheet::focusFirstField() {
    (_oldPassword ? _oldPassword : _newPassword)->setFocus();
}

void PVSetPasswordSheet::focusFieldAfter(Field which, double seconds) {
    QLineEdit* edit = field(which);
    if (!edit) return;
    // Seconds become whole milliseconds, so 0.25 gives 250. With the field as context, the timer's
    // call is dropped if the field is deleted first.
    QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), edit, [edit] {
        edit->setFocus();
        // With the text selected, the next typing replaces the old entry.
        edit->selectAll();
    });
}

void PVSetPasswordSheet::alert(const std::string& message) {
    FKOkAlert::open(this, message);
}
