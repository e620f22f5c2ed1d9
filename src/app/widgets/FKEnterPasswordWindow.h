/*
 * Declares the password prompt as a dialog that is also the view of its controller. The window
 * owns the controller, and the controller refers back to the window, so neither is of use without
 * the other. The host is passed on to the controller and not kept here.
 */
#pragma once

#include "FKEnterPasswordView.h"

#include <QDialog>

#include <memory>

class FKEnterPasswordController;
class FKPasswordHost;
class QComboBox;
class QLineEdit;

// "Enter Password": an application-modal window, shown without a nested event loop, that asks for a
// protected database's password. Closing it or Esc cancels.
class FKEnterPasswordWindow : public QDialog, public FKEnterPasswordView {
    Q_OBJECT
public:
    explicit FKEnterPasswordWindow(FKPasswordHost& host, QWidget* parent = nullptr);
    ~FKEnterPasswordWindow() override;

    FKEnterPasswordController& controller() const { return *_controller; }

    void setUsers(const std::vector<Item>& items, size_t selected, bool enabled) override;
    size_t selectedIndex() const override;
    std::string password() const override;
    void clearPassword() override;
    void showWindow() override;
    void hideWindow() override;
    void alert(const std::string& message) override;
    void runAfter(double seconds, std::function<void()> task) override;

    QComboBox* usersPopup() const { return _users; }
    QLineEdit* passwordField() const { return _password; }

public slots:
    void accept() override;
    void reject() override;

private:
    QComboBox* _users;
    QLineEdit* _password;
    // Declared last, so it is made after the two fields it can reach through the view and is
    // destroyed before Qt deletes them as child widgets.
    std::unique_ptr<FKEnterPasswordController> _controller;
};
