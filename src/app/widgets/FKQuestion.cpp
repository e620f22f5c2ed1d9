/*
 * Asks a question in a message box that deletes itself on closing, and passes the answer to one of
 * two callbacks once the box has finished.
 */
#include "FKQuestion.h"

#include "QtText.h"
#include "UserAction.h"

#include <QMessageBox>
#include <QPushButton>

void FKQuestion::open(QWidget* window, const std::string& message, const std::string& action,
                      std::function<void()> onConfirm, std::function<void()> onCancel) {
    auto* alert = new QMessageBox(QMessageBox::Warning, window->windowTitle(), toQString(message),
                                  QMessageBox::NoButton, window);
    alert->setObjectName("question");
    // Markup in the message, such as "<b>", is shown as typed.
    alert->setTextFormat(Qt::PlainText);
    QPushButton* cancel = alert->addButton(QMessageBox::tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* confirm = alert->addButton(toQString(action), QMessageBox::DestructiveRole);
    alert->setDefaultButton(cancel);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        alert, &QMessageBox::finished, window,
        [window, alert, confirm, onConfirm = std::move(onConfirm), onCancel = std::move(onCancel)] {
            // Comparing the clicked button rather than a result code sends Cancel, Escape and
            // closing the box down the same path.
            if (alert->clickedButton() == confirm)
                UserAction::run(window, onConfirm);
            else if (onCancel)
                UserAction::run(window, onCancel);
        });
    alert->open();
}
