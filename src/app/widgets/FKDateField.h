#pragma once

#include <QDateEdit>

// A date field with the calendar pop-up that takes a date typed in the locale's short form ("3/7/26"):
// a separator typed just after a part moved on by itself is not taken as a move to the next part.
// Tab and Backtab leave it at once, whatever was typed, instead of walking its parts.
class FKDateField : public QDateEdit {
    Q_OBJECT
public:
    explicit FKDateField(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool _movedOn = false; // the last digit filled its part, and the next part took over
};
