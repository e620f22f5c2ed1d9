/*
 * Runs an action and turns whatever it throws into a log line and a message box. The box does not
 * block, so run() can return while it is still showing.
 */
#include "UserAction.h"

#include "Log.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {
void report(QWidget* window, const QString& reason) {
    logWarning("A user action failed: " + reason.toStdString());
    auto* alert = new QMessageBox(
        QMessageBox::Warning, QCoreApplication::applicationName(),
        QCoreApplication::translate("UserAction", "An internal error occurred: %1").arg(reason),
        QMessageBox::Ok, window);
    // Keeps markup characters in an exception's text from being read as rich text.
    alert->setTextFormat(Qt::PlainText);
    // open() returns at once, so the box has to delete itself.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}
} // namespace

void UserAction::run(QWidget* window, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        report(window, QString::fromStdString(e.what()));
    } catch (...) {
        report(window, QStringLiteral("unknown exception"));
    }
}
