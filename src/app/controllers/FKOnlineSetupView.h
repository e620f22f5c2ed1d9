#pragma once

#include "FKOnlineSetupForm.h"

#include <string>

// The online setup sheet as its controller sees it.
class FKOnlineSetupView {
public:
    virtual ~FKOnlineSetupView() = default;

    virtual FKOnlineSetupForm form() const = 0;
    // The check box, the fields, and the online controls enabled with the box.
    virtual void showForm(const FKOnlineSetupForm& form) = 0;
    virtual void showBankName(const std::string& name) = 0;
    virtual void showAccountNumber(const std::string& number) = 0;
    virtual void showClientUID(const std::string& clientUID) = 0;
    // An alert with the single button "OK" over the sheet, which stays up.
    virtual void alert(const std::string& message) = 0;
    // The online password window; its answer comes to the controller's passwordEntered.
    virtual void askForPassword(const std::string& accountName) = 0;
    // The bank chooser or the account list replaces the sheet, which comes back when it ends.
    virtual void showBankChooser() = 0;
    virtual void showAccountList() = 0;
};
