#pragma once

#include "FKFileType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FKDAccount;

// What an import asks of the windows: the file, the account for what the file gives a name, and
// alerts. Each question ends by calling its answer once; an answer dropped uncalled counts as Cancel.
class FKImportView {
public:
    // The chosen path; nothing after Cancel.
    using FileChosen = std::function<void(const std::optional<std::string>& path)>;
    // The chosen account and whether it was created for the answer; no account after Cancel.
    using AccountChosen = std::function<void(const std::shared_ptr<FKDAccount>& account, bool created)>;

    virtual ~FKImportView() = default;

    virtual void chooseFile(FKFileType type, FileChosen chosen) = 0;
    // Offers `proposedName` for a new account (empty: the last way of choosing).
    virtual void chooseAccount(const std::string& proposedName, AccountChosen chosen) = 0;
    virtual void alert(const std::string& message) = 0;
    // News that is no warning: what an import brought.
    virtual void inform(const std::string& message) = 0;
    // A question whose default answer is `refusal`; `onConfirm` runs only for `action`.
    virtual void ask(const std::string& message, const std::string& action, const std::string& refusal,
                     std::function<void()> onConfirm) = 0;
};
