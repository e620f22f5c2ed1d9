#include "CSelectImportAccountShim.h"

#include "FormatText.h"

#include <algorithm>

CAccount* CSelectImportAccountShim::GetAccount(const std::string& name) {
    const FKAccountQuestion* answer = Find(name);
    return answer ? _accounts.Wrap(answer->account) : nullptr;
}

bool CSelectImportAccountShim::CreatedNewAccount(const std::string& name) const {
    const FKAccountQuestion* answer = Find(name);
    return answer && answer->createdNewAccount;
}

const FKAccountQuestion* CSelectImportAccountShim::Find(const std::string& name) const {
    std::string sanitized = FKDAccount::sanitizeAccountName(name);
    auto answer = std::find_if(_answers.begin(), _answers.end(), [&](const FKAccountQuestion& question) {
        return question.account && !question.proposedName.empty() &&
               EqualsNoCase(question.proposedName, sanitized);
    });
    return answer != _answers.end() ? &*answer : nullptr;
}
