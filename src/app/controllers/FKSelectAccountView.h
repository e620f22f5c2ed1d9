#pragma once

#include <memory>
#include <string>

class FKDAccount;
class PVPanelView;

// The account chooser's sheet: a list of the accounts, a new account's name field with its label, and
// two radio buttons for the two ways of choosing.
class FKSelectAccountView {
public:
    virtual ~FKSelectAccountView() = default;

    // The sheet itself, which the panel controller shows and ends.
    virtual PVPanelView& panelView() = 0;

    virtual std::string newAccountName() const = 0;
    virtual void setNewAccountName(const std::string& name) = 0;
    // The account selected in the sheet's list; nothing when none is.
    virtual std::shared_ptr<FKDAccount> selectedAccount() const = 0;
    // The sheet's list selects what the main window's accounts list has selected.
    virtual void selectMainWindowAccounts() = 0;
    // Whether the list lets the user select nothing; selecting nothing then clears it.
    virtual void setAllowsEmptySelection(bool allows) = 0;
    virtual void clearSelection() = 0;
    // The radio buttons show the way; the name field and its label are enabled only for a new
    // account, and the list (existing) or the field (new) takes the focus.
    virtual void showUseExistingAccount(bool useExisting) = 0;
    // The alert that refuses the new account's name; the sheet stays up and the field keeps what was
    // typed, selected.
    virtual void refuseNewAccountName(const std::string& message) = 0;
};
