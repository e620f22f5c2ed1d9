#include "PVSheet.h"

#include "FKDialogGuard.h"
#include "PVPanelController.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QLineEdit>

PVSheet::PVSheet(QWidget* mainWindow, PVPanelController* delegate, FKWorkInProgress* guard)
    : QDialog(mainWindow), _delegate(delegate), _guard(guard) {
    setWindowModality(Qt::WindowModal);
}

void PVSheet::open() {
    if (_guard) FKDialogGuard::holdUntilFinished(*this, *_guard);
    QDialog::open();
}

void PVSheet::setMainWindow(QWidget* window) {
    setParent(window, windowFlags());
}

QDialogButtonBox* PVSheet::makeButtonBox() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        UserAction::run(this, [this] {
            if (_delegate) _delegate->closePanel();
        });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &PVSheet::reject);
    return buttons;
}

void PVSheet::reject() {
    if (!_delegate) {
        done(PVPanelController::kCancel);
        return;
    }
    UserAction::run(this, [this] { _delegate->windowWillClose(); });
}

void PVSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!_firstField) return;
    _firstField->setFocus();
    _firstField->selectAll();
}
