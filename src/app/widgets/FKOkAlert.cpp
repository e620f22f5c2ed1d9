/*
 * Builds the one-button alerts, which differ only in their icon, and hands them to FKDialogGuard
 * to be opened. Callers get the alert back while it is still up and can connect to its end, as
 * refuse does to return the user to the field.
 */
#include "FKOkAlert.h"

#include "FKDialogGuard.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>

namespace {
QMessageBox* openWithIcon(QMessageBox::Icon icon, QWidget* window, const std::string& message,
                          FKWorkInProgress* guard) {
    auto* alert = new QMessageBox(icon, QCoreApplication::applicationName(), toQString(message),
                                  QMessageBox::Ok, window);
    alert->setObjectName("okAlert");
    alert->setTextFormat(Qt::PlainText);
    FKDialogGuard::openAlert(alert, guard);
    return alert;
}
} // namespace

QMessageBox* FKOkAlert::open(QWidget* window, const std::string& message, FKWorkInProgress* guard) {
    return openWithIcon(QMessageBox::Warning, window, message, guard);
}

QMessageBox* FKOkAlert::inform(QWidget* window, const std::string& message, FKWorkInProgress* guard) {
    return openWithIcon(QMessageBox::Information, window, message, guard);
}

QMessageBox* FKOkAlert::refuse(QLineEdit* field, const std::string& message) {
    QMessageBox* alert = open(field->window(), message);
    // With the field as the connection's context, nothing runs if the field is destroyed before
    // the alert ends.
    QObject::connect(alert, &QDialog::finished, field, [field] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
    return alert;
}
