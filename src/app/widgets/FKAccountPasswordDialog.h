#pragma once

#include "FKAccountPasswordController.h"
#include "FKAccountPasswordView.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// "Online Password": asks for an account's online password, application-modal without a nested
// event loop; the answer goes through its controller, and the window ends with `finished`.
class FKAccountPasswordDialog : public QDialog, public FKAccountPasswordView {
    Q_OBJECT
public:
    explicit FKAccountPasswordDialog(QWidget* parent = nullptr);

    FKAccountPasswordController& controller() { return _controller; }
    QLineEdit* passwordField() const { return _password; }

    void showForAccount(const std::string& accountName) override;
    std::string passwordText() const override;
    void endWindow() override;

public slots:
    void reject() override;

private:
    FKAccountPasswordController _controller{*this};
    QLabel* _accountName;
    QLineEdit* _password;
};
