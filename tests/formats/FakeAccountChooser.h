#pragma once

#include "CSelectImportAccountDlg.h"
#include "FakeAccounts.h"

#include <map>
#include <string>

// The chooser's answers as a test gives them: an account of the list for each name asked, and
// whether it was created for the answer.
class FakeAccountChooser : public CSelectImportAccountDlg {
public:
    explicit FakeAccountChooser(FakeAccounts& accounts) : _accounts(accounts) {}

    // The block named `name` goes into the existing account `existing`.
    void Pick(const std::string& name, const std::string& existing) { _answers[name] = {existing, false}; }
    // The block named `name` goes into a new account of that name.
    void Create(const std::string& name) {
        _accounts.AddAccount(name);
        _answers[name] = {name, true};
    }

    CAccount* GetAccount(const std::string& name, bool& created) override {
        auto answer = _answers.find(name);
        if (answer == _answers.end()) return nullptr;
        created = answer->second.created;
        return _accounts.Find(answer->second.account);
    }

private:
    struct Answer {
        std::string account;
        bool created;
    };

    FakeAccounts& _accounts;
    std::map<std::string, Answer> _answers;
};
