#pragma once

#include "CModelAccounts.h"
#include "CSelectImportAccountDlg.h"
#include "FKAccountQuestion.h"

#include <string>
#include <unordered_map>
#include <vector>

// The importers' face of the answered account questions.
class CSelectImportAccountShim : public CSelectImportAccountDlg {
public:
    CSelectImportAccountShim(const std::vector<FKAccountQuestion>& answers, CModelAccounts& accounts);

    CAccount* GetAccount(const std::string& name, bool& created) override;

private:
    // The answered questions by proposed name, as Utf8Text::asciiLowercased gives it; the first of a name
    // counts.
    std::unordered_map<std::string, const FKAccountQuestion*> _answers;
    CModelAccounts& _accounts;
};
