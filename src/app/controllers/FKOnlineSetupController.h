#pragma once

#include "FKAccountInfo.h"
#include "FKOnlineSetupForm.h"
#include "PVPanelController.h"

#include <memory>
#include <optional>

class FKBankListSelectController;
class FKBlowfishContext;
class FKDAccount;
class FKDFinancialInstitute;
class FKOnlineSetupView;
class FKSelectOnlineAccountController;

// Connects one account to its bank: online access on or off, the bank from the directory, the login,
// and the bank's account for it. OK stores it all in the account; Cancel leaves the account as it was.
class FKOnlineSetupController : public PVPanelController {
public:
    enum class Choice { Taken, InUse };
    using Account = std::shared_ptr<FKDAccount>;
    using Bank = std::shared_ptr<FKDFinancialInstitute>;

    static constexpr const char* kInUseMessage = "That account is already in use.";

    // `context` is the document's password context, read when it is needed.
    FKOnlineSetupController(FKOnlineSetupView& view, const std::shared_ptr<FKBlowfishContext>& context,
                            FKBankListSelectController& bankChooser,
                            FKSelectOnlineAccountController& accountList);

    // The sheet's fields for the account: its stored login, bank and number while it is online, all
    // empty otherwise.
    static FKOnlineSetupForm formFor(const FKDAccount& account, const FKBlowfishContext* context);
    // Whether the bank's account may be taken for `settingUp`: not while another online account uses it.
    static Choice chooseAccount(const FKAccountInfo& selected, const FKDAccount& settingUp);
    // Stores the setup in the account and saves it. Online: the login, number, the account info's bank id
    // and type, the bank's name and number. Offline: no login, no number, bank id or bank.
    static void apply(FKDAccount& account, const FKOnlineSetupForm& form, const FKDFinancialInstitute* bank,
                      const FKAccountInfo& accountInfo, const FKBlowfishContext* context);

    void setAccount(Account account);
    const Account& account() const { return _account; }
    const Bank& bank() const { return _bank; }
    const FKAccountInfo& accountInfo() const { return _accountInfo; }
    bool canSelectAccount() const { return _bank != nullptr; }

    void selectBank();
    // Asks for the password when the field is empty, then lists the bank's accounts for the login.
    void selectAccount();
    void passwordEntered(const std::string& password);

    // A sub-panel has ended: its OK hands back its choice, its Cancel nothing.
    void aboutToSwitch() override;
    void aboutToEnd(bool ok) override;

private:
    enum class SubPanel { None, BankChooser, AccountList };

    void updateForBank(const Bank& bank);
    void takeAccount(const FKAccountInfo& selected);
    void listAccounts(const std::string& password);

    FKOnlineSetupView& _view;
    const std::shared_ptr<FKBlowfishContext>& _context;
    FKBankListSelectController& _bankChooser;
    FKSelectOnlineAccountController& _accountList;
    Account _account;
    Bank _bank;
    FKAccountInfo _accountInfo;
    SubPanel _subPanel = SubPanel::None;
};
