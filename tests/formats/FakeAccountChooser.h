#pragma once

#include "CSelectImportAccountDlg.h"
#include "FakeAccounts.h"

#include <string>
#include <vector>

// An account chooser whose user answers as told: cancels, picks an existing account, creates the
// proposed one, or ends with OK but no account.
class FakeAccountChooser : public CSelectImportAccountDlg {
public:
    enum class Answer { Cancel, PickExisting, CreateProposed, NoAccount };

    FakeAccountChooser(FakeAccounts& accounts, Answer answer, std::string existing = "")
        : _accounts(accounts), _answer(answer), _existing(std::move(existing)) {}

    int DoModal(const std::string& newAccountName) override {
        proposedNames.push_back(newAccountName);
        _chosen = nullptr;
        if (_answer == Answer::Cancel) return 0;
        if (_answer == Answer::PickExisting) _chosen = _accounts.Find(_existing);
        if (_answer == Answer::CreateProposed) _chosen = &_accounts.AddAccount(newAccountName);
        return 1;
    }
    CAccount* GetAccount() override { return _chosen; }
    bool CreatedNewAccount() const override { return _answer == Answer::CreateProposed; }

    std::vector<std::string> proposedNames;

private:
    FakeAccounts& _accounts;
    Answer _answer;
    std::string _existing;
    CAccount* _chosen = nullptr;
};
