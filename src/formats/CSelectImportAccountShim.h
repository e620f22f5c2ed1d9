#pragma once

#include "CModelAccounts.h"
#include "CSelectImportAccountDlg.h"
#include "FKAccountChooser.h"

// The importers' face of the account chooser.
class CSelectImportAccountShim : public CSelectImportAccountDlg {
public:
    CSelectImportAccountShim(FKAccountChooser& chooser, CModelAccounts& accounts)
        : _chooser(chooser), _accounts(accounts) {}

    int DoModal(const std::string& newAccountName) override;
    CAccount* GetAccount() override { return _chosen; }
    bool CreatedNewAccount() const override { return _chosen && _chooser.createdNewAccount(); }

private:
    FKAccountChooser& _chooser;
    CModelAccounts& _accounts;
    CAccount* _chosen = nullptr;
};
