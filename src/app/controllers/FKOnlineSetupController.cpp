/*
 * Carries an account's online settings from the account to the sheet and back. setAccount fills
 * the sheet, the bank chooser and the account list change only _bank, _accountInfo and the sheet,
 * and aboutToEnd writes to the account through apply when the answer is OK. _subPanel remembers
 * which sub-panel was opened, so that aboutToSwitch knows whose choice to fetch. The static
 * functions hold the rules and work without a view.
 */
#include "FKOnlineSetupController.h"

#include "FKAccountLogin.h"
#include "FKBankListSelectController.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "FKOnlineSetupView.h"
#include "FKSelectOnlineAccountController.h"
#include "Localized.h"

FKOnlineSetupController::FKOnlineSetupController(FKOnlineSetupView& view,
                                                 const std::shared_ptr<FKBlowfishContext>& context,
                                                 FKBankListSelectController& bankChooser,
                                                 FKSelectOnlineAccountController& accountList)
    : _view(view), _context(context), _bankChooser(bankChooser), _accountList(accountList) {}

FKOnlineSetupForm FKOnlineSetupController::formFor(const FKDAccount& account,
                                                   const FKBlowfishContext* context) {
    if (!account.online()) return {};
    std::optional<FKOnlineLogin> stored = login(account, context);
    // Reads one login field through a member pointer. Without a stored login the three login
    // fields stay empty, while the bank and the number are still filled in.
    auto text = [&stored](const std::string& (FKOnlineLogin::*field)() const) {
        return stored ? ((*stored).*field)() : std::string();
    };
    return {.online = true,
            .bankName = account.bank(),
            .customerId = text(&FKOnlineLogin::login),
            .password = text(&FKOnlineLogin::password),
            .clientUID = text(&FKOnlineLogin::clientUID),
            .accountNumber = account.number()};
}

// The account being set up may keep the bank's account it already has.
FKOnlineSetupController::Choice FKOnlineSetupController::chooseAccount(const FKAccountInfo& selected,
                                                                       const FKDAccount& settingUp) {
    return FKDAccount::onlineAccountInUse(selected.bankId(), selected.accountId(), &settingUp)
               ? Choice::InUse
               : Choice::Taken;
}

void FKOnlineSetupController::apply(FKDAccount& account, const FKOnlineSetupForm& form,
                                    const FKDFinancialInstitute* bank, const FKAccountInfo& accountInfo,
                                    const FKBlowfishContext* context) {
    account.setOnline(form.online);
    if (form.online) {
        setLogin(account, FKOnlineLogin(form.customerId, form.password, form.clientUID), context);
        // The number comes from the sheet's field, but the bank id and the type come from
        // accountInfo, which the caller has to keep in step with it.
        account.setNumber(form.accountNumber);
        account.setBankId(accountInfo.bankId());
        account.setBank(bank ? bank->name() : std::string());
        account.setFiUid(bank ? bank->iUid() : 0);
        account.setTypeIndex(accountInfo.accountType());
    } else {
        // Going offline wipes the login and the bank's data but leaves the type index as it was; 0
        // as the institute's uid stands for no bank, as in the online branch.
        clearLogin(account);
        account.setNumber(std::string());
        account.setBankId(std::string());
        account.setBank(std::string());
        account.setFiUid(0);
    }
    account.save();
}

void FKOnlineSetupController::setAccount(Account account) {
    _account = std::move(account);
    _subPanel = SubPanel::None;
    if (!_account) return;
    // Starts from the account's present type, number and bank id, so an OK without a visit to the
    // account list writes the same bank id and type back.
    _accountInfo =
        FKAccountInfo(static_cast<int8_t>(_account->typeIndex()), _account->number(), _account->bankId());
    _view.showForm(formFor(*_account, _context.get()));
    // Must follow showForm: if the bank differs from the last one held, its name replaces the
    // stored bank name that the form has just shown.
    updateForBank(_account->financialInstitute());
}

void FKOnlineSetupController::updateForBank(const Bank& bank) {
    // Compares pointers, not names, so a second object for the same bank counts as a change and is
    // shown again.
    if (bank == _bank) return;
    _bank = bank;
    _view.showBankName(bank ? bank->name() : std::string());
}

void FKOnlineSetupController::selectBank() {
    _subPanel = SubPanel::BankChooser;
    _view.showBankChooser();
    _bankChooser.begin();
}

void FKOnlineSetupController::selectAccount() {
    // listAccounts dereferences _bank without a check of its own, so passwordEntered may only
    // answer a request that was made after this test.
    if (!_bank || !_account) return;
    std::string password = _view.form().password;
    if (password.empty())
        _view.askForPassword(_account->name());
    else
        listAccounts(password);
}

void FKOnlineSetupController::passwordEntered(const std::string& password) {
    if (!password.empty()) listAccounts(password);
}

void FKOnlineSetupController::listAccounts(const std::string& password) {
    FKOnlineSetupForm form = _view.form();
    _subPanel = SubPanel::AccountList;
    _view.showAccountList();
    // The password is the argument rather than the form's, since the sheet's field is empty when
    // the password window was asked.
    _accountList.startTransfer({FKInstituteFields::of(*_bank), form.customerId, password, form.clientUID});
}

void FKOnlineSetupController::aboutToSwitch() {
    // The marker is cleared before the choice is used, so a further call without a new sub-panel
    // takes nothing over.
    SubPanel returning = _subPanel;
    _subPanel = SubPanel::None;
    if (returning == SubPanel::BankChooser && _bankChooser.selectedBank())
        updateForBank(_bankChooser.selectedBank());
    if (returning == SubPanel::AccountList && _accountList.selectedAccount())
        takeAccount(*_accountList.selectedAccount());
}

void FKOnlineSetupController::takeAccount(const FKAccountInfo& selected) {
    // A refused account leaves _accountInfo and the number shown as they were, so a later OK still
    // stores the previous choice.
    if (chooseAccount(selected, *_account) == Choice::InUse) {
        _view.alert(localized(kInUseMessage));
    } else {
        _accountInfo = selected;
        _view.showAccountNumber(selected.accountId());
    }
    // Shown for a refused account too, unlike the number.
    _view.showClientUID(selected.clientUID());
}

void FKOnlineSetupController::aboutToEnd(bool ok) {
    if (ok && _account) apply(*_account, _view.form(), _bank.get(), _accountInfo, _context.get());
    // Released on OK and Cancel alike; _bank and _accountInfo stay until the next setAccount with
    // an account.
    _account.reset();
}
