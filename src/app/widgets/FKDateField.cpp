#include "FKDateField.h"

#include <QKeyEvent>

FKDateField::FKDateField(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
}

// Before QDateTimeEdit, whose own focusNextPrevChild moves to its next part (a separator typed goes
// there too); what was typed is taken as the focus goes.
bool FKDateField::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            interpretText();
            _movedOn = false;
            return QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab &&
                                               !(key->modifiers() & Qt::ShiftModifier));
        }
    }
    return QDateEdit::event(event);
}

void FKDateField::keyPressEvent(QKeyEvent* event) {
    QString text = event->text();
    bool digit = text.size() == 1 && text.front().isDigit();
    bool separator = text.size() == 1 && text.front().isPunct();
    if (separator && std::exchange(_movedOn, false)) return event->accept();
    Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    _movedOn = digit && currentSection() != before;
}
