#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

// Notices at the top of the main window that the user reads beside their work: neither modal nor over
// a sheet's fields. One line per kind of notice, a later notice of a kind replacing the shown one; each
// line has its own close button, and the bar hides when none is left.
class FKMessageBar : public QFrame {
    Q_OBJECT
public:
    explicit FKMessageBar(QWidget* parent = nullptr);

    void showMessage(const QString& kind, const QString& text);
    // The shown text of that kind; empty when none shows.
    QString message(const QString& kind) const;

private:
    QLabel* label(const QString& kind) const;

    QVBoxLayout* _lines;
};
