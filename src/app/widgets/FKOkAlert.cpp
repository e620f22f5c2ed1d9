#include "FKOkAlert.h"

#include "QtText.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox* FKOkAlert::open(QWidget* window, const std::string& message) {
    auto* alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                  toQString(message), QMessageBox::Ok, window);
    alert->setObjectName("okAlert");
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    return alert;
}
