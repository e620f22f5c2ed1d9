#pragma once

#include "FKSelectAccountView.h"
#include "PVPanelController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FKDAccount;

// The account chooser of the file imports: the user picks an existing account or names a new one,
// which the import makes, with its account category, in its own transaction. One question at a time.
class FKSelectAccountController : public PVPanelController {
public:
    // The chosen account and whether it was created; no account after Cancel, or after OK with
    // nothing selected.
    using Answered = std::function<void(const std::shared_ptr<FKDAccount>& account, bool created)>;

    static constexpr const char* kInvalidNameMessage =
        "That's not a valid account name. An account name must be between 1 and 25 characters in length "
        "and cannot contain any of the following characters: \\/:*?<>|.";

    explicit FKSelectAccountController(FKSelectAccountView& view);

    // Shows the sheet with the sanitised proposed name in the field: in the new-account way when that
    // name is not empty, else in the way of its last use. `answered` hears how the sheet ended.
    void createOrSelectAccount(const std::string& proposedName, Answered answered);
    // OK: an existing account chooses the list's selection; a new one must have a valid name that no
    // other account has, and is answered unsaved. A refused name alerts and the sheet stays.
    void closePanel() override;
    void aboutToEnd(bool ok) override;

    // The radio buttons.
    void useExistingAccount();
    void createNewAccount();
    // A click into the list switches to the existing account.
    void selectionDidChange();

    bool usesExistingAccount() const { return _useExisting; }
    const std::shared_ptr<FKDAccount>& account() const { return _account; }
    bool createdNewAccount() const { return _created; }

    // Why no new account can take the name; nothing when one can.
    static std::optional<std::string> refusalOfNewName(const std::string& name);

private:
    void updateForUseExisting();
    void updateControls();

    FKSelectAccountView& _view;
    bool _useExisting = true;
    std::shared_ptr<FKDAccount> _account;
    bool _created = false;
    Answered _answered;
};
