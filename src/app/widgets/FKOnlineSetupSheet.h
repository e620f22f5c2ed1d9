#pragma once

#include "FKAccountPasswordDialog.h"
#include "FKBankListSelectSheet.h"
#include "FKOnlineSetupView.h"
#include "FKSelectOnlineAccountSheet.h"
#include "PVSheet.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class FKBlowfishContext;
class FKDAccount;
class FKOnlineSetupController;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Online Setup": the Online check box and the box of online fields that follows it; the bank and the
// bank's account come from the bank chooser and the account list, which replace this sheet while
// they are up. The password field never shows its text.
class FKOnlineSetupSheet : public PVSheet, public FKOnlineSetupView {
    Q_OBJECT
public:
    // `context` is the document's password context; `typeNames` the account type names by index.
    FKOnlineSetupSheet(QWidget* mainWindow, const std::shared_ptr<FKBlowfishContext>& context,
                       std::vector<std::string> typeNames, FKWorkInProgress* guard = nullptr);
    ~FKOnlineSetupSheet() override;

    FKOnlineSetupController& controller() const { return *_controller; }
    FKBankListSelectSheet& bankChooser() const { return *_bankSheet; }
    FKSelectOnlineAccountSheet& accountList() const { return *_accountSheet; }
    FKAccountPasswordDialog& passwordDialog() const { return *_passwordDialog; }
    // Fills the sheet from the account; the sheet is shown by its controller.
    void setAccount(const std::shared_ptr<FKDAccount>& account);

    FKOnlineSetupForm form() const override;
    void showForm(const FKOnlineSetupForm& form) override;
    void showBankName(const std::string& name) override;
    void showAccountNumber(const std::string& number) override;
    void showClientUID(const std::string& clientUID) override;
    void alert(const std::string& message) override;
    void askForPassword(const std::string& accountName) override;
    void showBankChooser() override;
    void showAccountList() override;

private:
    QLineEdit* addField(class QFormLayout* form, const QString& label, const char* name,
                        QWidget* button = nullptr);
    QPushButton* makeButton(const QString& title, const char* name,
                            void (FKOnlineSetupController::*action)());
    void updateOnlineControls();

    QPointer<FKBankListSelectSheet> _bankSheet;
    QPointer<FKSelectOnlineAccountSheet> _accountSheet;
    QPointer<FKAccountPasswordDialog> _passwordDialog;
    std::unique_ptr<FKOnlineSetupController> _controller;
    QCheckBox* _online;
    QGroupBox* _onlineBox;
    QLineEdit* _bankName;
    QLineEdit* _customerId;
    QLineEdit* _password;
    QLineEdit* _clientUID;
    QLineEdit* _accountNumber;
    QPushButton* _selectBank;
    QPushButton* _selectAccount;
};
