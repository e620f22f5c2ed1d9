/*
 * Asks for a password but leaves the decision to close to its controller. OK calls the
 * controller's ok() and the ways of dismissing the window call cancel() through reject(); the
 * dialog finishes in endWindow(), with a result code taken from passwordEntered().
 */
#include "FKAccountPasswordDialog.h"

#include "QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FKAccountPasswordDialog::FKAccountPasswordDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("accountPassword");
    setWindowTitle(tr("Online Password"));
    setWindowModality(Qt::ApplicationModal);
    auto* intro = new QLabel(tr("Enter the online banking password for this account:"));
    intro->setWordWrap(true);
    _accountName = new QLabel;
    _accountName->setObjectName("accountName");
    _accountName->setTextFormat(Qt::PlainText);
    _password = new QLineEdit;
    _password->setObjectName("password");
    _password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(tr("Account:"), _accountName);
    form->addRow(tr("Password:"), _password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { _controller.ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &FKAccountPasswordDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

void FKAccountPasswordDialog::showForAccount(const std::string& accountName) {
    _accountName->setText(toQString(accountName));
    // The dialog can be shown again for another account, so nothing typed earlier may remain.
    _password->clear();
    show();
    _password->setFocus();
}

std::string FKAccountPasswordDialog::passwordText() const {
    return toStdString(_password->text());
}

void FKAccountPasswordDialog::endWindow() {
    bool entered = _controller.passwordEntered();
    // Emptied before done() emits `finished`: by then passwordText() answers an empty string, so
    // the password has to be read earlier.
    _password->clear();
    // Calls done() directly, since reject() is overridden here and would only ask the controller
    // to cancel again.
    done(entered ? Accepted : Rejected);
}

// Escape and closing the window answer as Cancel.
void FKAccountPasswordDialog::reject() {
    if (isVisible()) _controller.cancel();
}
