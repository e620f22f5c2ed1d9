/*
 * Builds a warning box with a refusing and a confirming button, wires the confirming one to the
 * caller's function and hands the box to the dialog guard to open. The call returns with the box
 * still open, so the answer arrives later through buttonClicked.
 */
#include "FKConfirmAlert.h"

#include "FKDialogGuard.h"
#include "QtText.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

QMessageBox* FKConfirmAlert::open(QWidget* window, const std::string& message, const std::string& action,
                                  std::function<void()> onConfirm, FKWorkInProgress* guard,
                                  const std::string& refusal) {
    auto* alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                  toQString(message), QMessageBox::NoButton, window);
    alert->setObjectName("confirmAlert");
    alert->setTextFormat(Qt::PlainText);
    // Both forms have the reject role, which lets Escape stand for the refusal whatever its text.
    QPushButton* cancel = refusal.empty() ? alert->addButton(QMessageBox::Cancel)
                                          : alert->addButton(toQString(refusal), QMessageBox::RejectRole);
    QPushButton* confirm = alert->addButton(toQString(action), QMessageBox::DestructiveRole);
    alert->setDefaultButton(cancel);
    // With `window` as the context object, the connection ends if the window is destroyed first.
    QObject::connect(alert, &QMessageBox::buttonClicked, window,
                     [window, confirm, onConfirm = std::move(onConfirm)](QAbstractButton* button) {
                         if (button == confirm) UserAction::run(window, onConfirm);
                     });
    FKDialogGuard::openAlert(alert, guard);
    return alert;
}
