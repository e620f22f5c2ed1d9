/*
 * Fills the account sheet from an account, or from a blank form when there is none, and on OK
 * writes the entries back and saves them. Filling keeps aside the icon index and the currency,
 * because the view's form alone does not return them reliably; closing puts both back before the
 * form is validated, applied and saved. A null _account stands for a new account throughout, and
 * aboutToEnd brings that state back.
 */
#include "PVAccountInfoController.h"

#include "FKAccountForm.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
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

// The currencies are listed anew each time, as the user may have added one since the sheet was last up.
void PVAccountInfoController::setupFromCurrentAccount() {
    FKAccountForm form = _account ? FKAccountForm::read(*_account) : FKAccountForm::forNewAccount();
    std::vector<PVAccountInfoView::Currency> currencies;
    for (const auto& currency : FKDCurrency::currencies())
        currencies.push_back({currency->symbol(), currency->identifier()});
    _view.setCurrencies(currencies);
    _view.setForm(form);
    _storedCurrencyId = form.currencyId;
    // Read back only after the currencies and the form are set. If the account has currency 7 but
    // the pop-up falls back to 2, the stored id is 7 and the shown id 2, so closePanel turns an
    // untouched 2 into 7 again.
    _shownCurrencyId = _view.form().currencyId;
    _view.setTransactionCount(_account ? _account->transactions().size() : 0);
    _iconIndex = form.iconIndex;
    // A new account shows no icon, yet _iconIndex holds the form's index, which is saved unless
    // setIcon replaces it.
    _view.setIcon(_account ? _iconIndex : -1);
    _view.setOnlineSetupEnabled(_account && !_account->newRecord());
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
    // Without an institute record the account's own bank text stays in the row.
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
    // A pop-up that could not show the account's currency must not hand it another one.
    if (form.currencyId == _shownCurrencyId) form.currencyId = _storedCurrencyId;
    FKAccountForm::Validation validation = FKAccountForm::validate(form, _account.get());
    if (validation != FKAccountForm::Validation::Ok) {
        using Field = PVAccountInfoView::Field;
        Field refused =
            validation == FKAccountForm::Validation::InvalidBalance ? Field::BeginningBalance : Field::Name;
        _view.refuse(refused, FKAccountForm::message(validation, form));
        return;
    }
    // Created only after validation, so a refused sheet leaves no new account behind.
    std::shared_ptr<FKDAccount> account = _account ? _account : FKDAccount::createNewAccount();
    FKAccountForm::apply(form, *account);
    account->saveAndUpdateCategory();
    // _account is still null here for a new account, which is what tells it from an edited one.
    if (!_account && _accountMade) _accountMade(account);
    PVPanelController::closePanel();
}

void PVAccountInfoController::aboutToEnd(bool /*ok*/) {
    _account.reset();
}
