#pragma once

#include "PVAccountInfoView.h"
#include "PVSheet.h"

#include <memory>
#include <string>
#include <vector>

class FKPreferencesCenter;
class QPushButton;

namespace Ui {
class AccountInfo;
}

// The account sheet over its controller: the account types of the bundle, the banks offered in an
// editable field, and the currencies by symbol, each item holding its currency's identifier.
class PVAccountInfoSheet : public PVSheet, public PVAccountInfoView {
    Q_OBJECT
public:
    PVAccountInfoSheet(QWidget* mainWindow, const std::vector<std::string>& accountTypes,
                       FKPreferencesCenter* preferences, FKWorkInProgress* guard = nullptr);
    ~PVAccountInfoSheet() override;

    PVPanelView& panelView() override { return *this; }
    void setCurrencies(const std::vector<Currency>& currencies) override;
    void setForm(const FKAccountForm& form) override;
    void setBankFields(const BankFields& fields) override;
    void setTransactionCount(size_t count) override;
    void setIcon(int index) override;
    void setOnlineSetupEnabled(bool enabled) override;
    FKAccountForm form() const override;
    void refuse(Field field, const std::string& message) override;

signals:
    // The icon button: the icon window is to come up.
    void iconWindowWanted();
    // Online Setup…: the online setup is to replace the sheet.
    void onlineSetupWanted();

private:
    std::unique_ptr<Ui::AccountInfo> _ui;
    QPushButton* _onlineSetup;
};
