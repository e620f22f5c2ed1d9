#include "PVAccountInfoController.h"

#include "FKAccountForm.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "PVAccountInfoView.h"
#include "PVIconsController.h"

PVAccountInfoController::PVAccountInfoController(PVAccountInfoView& view, AccountMade accountMade)
    : PVPanelController(&view.panelView()), _view(view), _accountMade(std::move(accountMade)) {}

void PVAccountInfoController::setAccount(std::shared_ptr<FKDAccount> account) {
    _account = std::move(account);
    setupFromCurrentAccount();
}

void PVAccountInfoController::showPanel() {
    setupFromCurrentAccount();
    PVPanelController::showPanel();
}

void PVAccountInfoController::setupFromCurrentAccount() {
    FKAccountForm form = _account ? FKAccountForm::read(*_account) : FKAccountForm::forNewAccount();
    _view.setForm(form);
    _view.setTransactionCount(_account ? _account->transactions().size() : 0);
    _iconIndex = form.iconIndex;
    _view.setIcon(_account ? _iconIndex : -1);
    updateBankInfo();
    PVIconsController::noticeIconIndexChanged(_iconIndex);
}

void PVAccountInfoController::updateBankInfo() {
    if (!_account) {
        _view.setBankFields({});
        return;
    }
    PVAccountInfoView::BankFields fields{_account->bank(), _account->number(), _account->typeIndex(),
                                         !_account->online()};
    if (_account->online())
        if (auto institute = _account->financialInstitute()) fields.bank = institute->name();
    _view.setBankFields(fields);
}

void PVAccountInfoController::setIcon(int index) {
    _iconIndex = index;
    _view.setIcon(index);
}

void PVAccountInfoController::closePanel() {
    FKAccountForm form = _view.form();
    form.iconIndex = _iconIndex;
    FKAccountForm::Validation validation = FKAccountForm::validate(form, _account.get());
    if (validation != FKAccountForm::Validation::Ok) {
        _view.alert(FKAccountForm::message(validation, form));
        return;
    }
    std::shared_ptr<FKDAccount> account = _account ? _account : FKDAccount::createNewAccount();
    FKAccountForm::apply(form, *account);
    account->saveAndUpdateCategory();
    if (!_account && _accountMade) _accountMade(account);
    PVPanelController::closePanel();
}

void PVAccountInfoController::aboutToEnd(bool /*ok*/) {
    _account.reset();
}
