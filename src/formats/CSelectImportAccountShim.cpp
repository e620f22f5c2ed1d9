/*
 * Answers an importer's account lookups from questions settled beforehand: the constructor indexes
 * them by proposed name, and GetAccount wraps the account of the one found.
 */
#include "CSelectImportAccountShim.h"

#include "Utf8Text.h"

CSelectImportAccountShim::CSelectImportAccountShim(const std::vector<FKAccountQuestion>& answers,
                                                   CModelAccounts& accounts)
    : _accounts(accounts) {
    // The map points into `answers`, so that vector must outlive this object and must not
    // reallocate.
    for (const FKAccountQuestion& question : answers)
        if (question.account && !question.proposedName.empty())
            _answers.try_emplace(Utf8Text::asciiLowercased(question.proposedName), &question);
}

// Names match sanitised and ignoring ASCII case, as account names do.
CAccount* CSelectImportAccountShim::GetAccount(const std::string& name, bool& created) {
    auto answer = _answers.find(Utf8Text::asciiLowercased(FKDAccount::sanitizeAccountName(name)));
    if (answer == _answers.end()) return nullptr;
    created = answer->second->createdNewAccount;
    return _accounts.Wrap(answer->second->account);
}
