/*
 * Lays out a status line, a busy bar and Cancel, and routes the ways of dismissing a dialog to one
 * signal, cancelled(). start() shows the dialog without blocking, and showStatus() updates it
 * between pieces of work. askAboutDevice() does not block either: it opens its question and
 * returns, and the answer comes later through the callback.
 */
#include "FKSyncProgressDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FKSyncProgressDialog::FKSyncProgressDialog(QWidget* parent) : QDialog(parent), _status(new QLabel(this)) {
    setObjectName("syncProgress");
    setWindowTitle(tr("Wi-Fi Sync Progress"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    _status->setMinimumWidth(320);
    layout->addWidget(_status);
    auto* progress = new QProgressBar(this);
    // An equal minimum and maximum turn the bar into a busy indicator with no percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    layout->addWidget(progress);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &FKSyncProgressDialog::cancelled);
    layout->addWidget(buttons);
    // Ties the dialog to its layout's size hint: it follows the length of the status, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FKSyncProgressDialog::start() {
    show();
    raise();
}

void FKSyncProgressDialog::showStatus(const QString& text) {
    _status->setText(text);
    // setText() only schedules a paint for the event loop; repaint() does not wait for it.
    repaint();
}

QString FKSyncProgressDialog::status() const {
    return _status->text();
}

void FKSyncProgressDialog::askAboutDevice(const QString& name, const QString& deviceId,
                                          std::function<void(bool)> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, tr("Wi-Fi Sync"),
                                tr("A phone that never synchronised with this desktop wants to sync: "
                                   "\"%1\" (%2).")
                                    .arg(name, deviceId),
                                QMessageBox::NoButton, this);
    box->setObjectName("newDeviceAlert");
    // The name is text from outside the program; as plain text, any markup in it is shown rather
    // than interpreted.
    box->setTextFormat(Qt::PlainText);
    QPushButton* allow = box->addButton(tr("Allow"), QMessageBox::AcceptRole);
    QPushButton* refuse = box->addButton(tr("Don't Allow"), QMessageBox::RejectRole);
    box->setDefaultButton(refuse);
    box->setEscapeButton(refuse);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Runs when the box finishes; only a click on Allow answers true, so Escape answers false.
    connect(box, &QMessageBox::finished, this,
            [box, allow, answer = std::move(answer)] { answer(box->clickedButton() == allow); });
    box->open();
}

// Escape reaches a dialog as reject(). The base version is not called, because it would hide the
// dialog.
void FKSyncProgressDialog::reject() {
    emit cancelled();
}

void FKSyncProgressDialog::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open.
    event->ignore();
    emit cancelled();
}
