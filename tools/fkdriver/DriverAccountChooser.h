#pragma once

#include "FKAccountChooser.h"
#include "FKDAccount.h"

#include <optional>
#include <string>

// Answers the chooser with the account named on the command line, or else the one it proposes (for
// a file without account blocks, the file's name).
class DriverAccountChooser : public FKAccountChooser {
public:
    DriverAccountChooser(std::optional<std::string> account, std::string fileName)
        : _account(std::move(account)), _fileName(std::move(fileName)) {}

    // The account of that name, or a new, unsaved one when there is none (the import makes it);
    // nullptr for a name no account can have.
    static FKDAccount::Pointer findOrCreateAccount(const std::string& name, bool& created);

    bool createOrSelectAccount(const std::string& proposedName) override;
    std::shared_ptr<FKDAccount> account() const override { return _chosen; }
    bool createdNewAccount() const override { return _created; }

private:
    std::optional<std::string> _account;
    std::string _fileName;
    FKDAccount::Pointer _chosen;
    bool _created = false;
};
