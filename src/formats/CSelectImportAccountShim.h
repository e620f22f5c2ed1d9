#pragma once

#include "CModelAccounts.h"
#include "CSelectImportAccountDlg.h"
#include "FKAccountQuestion.h"

#include <vector>

// The importers' face of the answered account questions.
class CSelectImportAccountShim : public CSelectImportAccountDlg {
public:
    CSelectImportAccountShim(const std::vector<FKAccountQuestion>& answers, CModelAccounts& accounts)
        : _answers(answers), _accounts(accounts) {}

    CAccount* GetAccount(const std::string& name, bool& created) override;

private:
    const std::vector<FKAccountQuestion>& _answers;
    CModelAccounts& _accounts;
};
