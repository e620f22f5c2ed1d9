#pragma once

#include <QLineEdit>

// A field of a sheet without an Edit menu: Ctrl+V pastes and selects all, Ctrl+A selects all, Ctrl+Q
// quits; with any other modifier the keys work as in any field.
class PVTextFieldWithPasteHack : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
