#pragma once

#include "CAccount.h"

#include <string>

// The account chooser's answers for the account blocks that named no existing account, given before
// the import began: the user picked an existing account or created a new one for each such name.
class CSelectImportAccountDlg {
public:
    virtual ~CSelectImportAccountDlg() = default;

    // The account chosen for the block of that name, owned by the account list; null when the name
    // was not asked. `created` tells whether the account was created for the answer.
    virtual CAccount* GetAccount(const std::string& name, bool& created) = 0;
};
