#pragma once

#include "CAccount.h"

#include <string>

// The account chooser that a QIF account block opens when it names no existing account: the user
// picks an existing account or creates a new one.
class CSelectImportAccountDlg {
public:
    virtual ~CSelectImportAccountDlg() = default;

    // Runs the chooser, proposing `newAccountName` for a new account: 0 when the user cancelled, else 1.
    virtual int DoModal(const std::string& newAccountName) = 0;
    // The chosen account, owned by the account list; null when none.
    virtual CAccount* GetAccount() = 0;
    // Whether the chosen account was created by the chooser.
    virtual bool CreatedNewAccount() const = 0;
};
