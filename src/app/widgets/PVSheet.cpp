/*
 * Gives sheets their shared opening, buttons, focus and tab order. With a delegate, OK and Cancel
 * only notify it, and the dialog stays up until something calls done, as endSheet does. Without
 * one, OK does nothing and Cancel finishes the dialog directly.
 */
#include "PVSheet.h"

#include "FKDialogGuard.h"
#include "PVPanelController.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

PVSheet::PVSheet(QWidget* mainWindow, PVPanelController* delegate, FKWorkInProgress* guard)
    : QDialog(mainWindow), _delegate(delegate), _guard(guard) {
    setWindowModality(Qt::WindowModal);
}

void PVSheet::open() {
    if (_guard) FKDialogGuard::holdUntilFinished(*this, *_guard);
    QDialog::open();
}

void PVSheet::setMainWindow(QWidget* window) {
    // The flags are passed on because setParent with a parent alone would reset them and turn the
    // dialog into an embedded child widget.
    setParent(window, windowFlags());
}

QDialogButtonBox* PVSheet::makeButtonBox() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Return takes OK from any field, whatever button was pressed before.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        UserAction::run(this, [this] {
            if (_delegate) _delegate->closePanel();
        });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &PVSheet::reject);
    return buttons;
}

// QDialog sends Esc and the closing of the window here too, so they take the same path as the
// Cancel button.
void PVSheet::reject() {
    if (!_delegate) {
        done(PVPanelController::kCancel);
        return;
    }
    UserAction::run(this, [this] { _delegate->windowWillClose(); });
}

// Tab follows the sheet as it is read, line by line and left to right, whatever order the fields
// were made in; the buttons at the bottom come last.
void PVSheet::orderTabsAsRead() {
    // Centres in the same band of one text height count as one line: with a height of 16, 36 and
    // 44 both give 2, and x decides. The minimum of 1 prevents division by zero.
    int line = std::max(1, fontMetrics().height());
    auto place = [this, line](QWidget* widget) {
        QPoint centre = widget->mapTo(this, widget->rect().center());
        return std::pair{centre.y() / line, centre.x()};
    };
    std::vector<QWidget*> fields;
    for (QWidget* widget : findChildren<QWidget*>())
        if (widget->isVisibleTo(this) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            fields.push_back(widget);
    std::stable_sort(fields.begin(), fields.end(),
                     [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
    for (size_t i = 1; i < fields.size(); ++i)
        setTabOrder(fields[i - 1], fields[i]);
}

void PVSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at each show, since the order depends on which fields are visible and where they lie.
    orderTabsAsRead();
    if (!_firstField) return;
    _firstField->setFocus();
    _firstField->selectAll();
}
