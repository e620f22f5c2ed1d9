#pragma once

#include <memory>
#include <string>

class FKDAccount;
struct FKImportTally;

// The sheet in which the user picks an existing account or names a new one, for the file imports.
class FKAccountChooser {
public:
    virtual ~FKAccountChooser() = default;

    // Runs the chooser, offering `proposedName` for a new account: whether it ended with OK. A new
    // account is answered unsaved: the import makes it in its own transaction.
    virtual bool createOrSelectAccount(const std::string& proposedName) = 0;
    // The chosen account; nullptr after Cancel.
    virtual std::shared_ptr<FKDAccount> account() const = 0;
    // Whether the chosen account is one the chooser created.
    virtual bool createdNewAccount() const = 0;
    // Whether a file whose every record is in its account already goes in again. A chooser that
    // cannot ask, as on the command line, imports what it was given.
    virtual bool importAgain(const FKImportTally& /*tally*/) { return true; }
};
