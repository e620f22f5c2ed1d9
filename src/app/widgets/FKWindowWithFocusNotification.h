#pragma once

#include <QWidget>

// A window that tells when the focus moves inside it.
class FKWindowWithFocusNotification : public QWidget {
    Q_OBJECT
public:
    explicit FKWindowWithFocusNotification(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

signals:
    void windowDidChangeFocus();

private:
    void focusChanged(QWidget* old, QWidget* now);
};
