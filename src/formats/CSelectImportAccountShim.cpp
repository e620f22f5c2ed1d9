#include "CSelectImportAccountShim.h"

#include "FormatText.h"

#include <algorithm>

// Names match sanitised and ignoring ASCII case, as account names do.
CAccount* CSelectImportAccountShim::GetAccount(const std::string& name, bool& created) {
    std::string sanitized = FKDAccount::sanitizeAccountName(name);
    auto answer = std::find_if(_answers.begin(), _answers.end(), [&](const FKAccountQuestion& question) {
        return question.account && !question.proposedName.empty() &&
               EqualsNoCase(question.proposedName, sanitized);
    });
    if (answer == _answers.end()) return nullptr;
    created = answer->createdNewAccount;
    return _accounts.Wrap(answer->account);
}
