#include "FKOkAlert.h"

#include "FKDialogGuard.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox* FKOkAlert::open(QWidget* window, const std::string& message, FKWorkInProgress* guard) {
    auto* alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                  toQString(message), QMessageBox::Ok, window);
    alert->setObjectName("okAlert");
    alert->setTextFormat(Qt::PlainText);
    FKDialogGuard::openAlert(alert, guard);
    return alert;
}
