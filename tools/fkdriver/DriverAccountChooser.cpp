/*
 * Settles the account an import goes into: the sanitized name is looked up first, and an account
 * is created only when none is found and the name is valid.
 */
#include "DriverAccountChooser.h"

FKDAccount::Pointer DriverAccountChooser::findOrCreateAccount(const std::string& name, bool& created) {
    std::string sanitized = FKDAccount::sanitizeAccountName(name);
    if (auto account = FKDAccount::findFirstByName(sanitized)) return account;
    if (!FKDAccount::isValidAccountName(sanitized)) return nullptr;
    created = true;
    return FKDAccount::createNewAccount(sanitized);
}

bool DriverAccountChooser::createOrSelectAccount(const std::string& proposedName) {
    // A non-empty proposal wins over the command line's account, which wins over the file's name.
    std::string name = !proposedName.empty() ? proposedName : _account.value_or(_fileName);
    _created = false;
    _chosen = findOrCreateAccount(name, _created);
    return _chosen != nullptr;
}
