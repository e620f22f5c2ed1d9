/*
 * Fills a plain form from defaults or from an account, checks it, words a refusal and writes the
 * values back. A form from forNewAccount or read is edited, passed to validate, and given to apply
 * only after Ok, because apply refuses nothing itself. The base currency's identifier ties read to
 * apply: read puts it in for an account without a currency, and apply recognises it and leaves
 * such an account without one.
 */
#include "FKAccountForm.h"

#include "FKAmountRefusal.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDTransaction.h"
#include "Localized.h"

#include <fmt/format.h>

namespace {
// 0 when there is no base currency, the same value the form uses for none.
int64_t baseCurrencyIdentifier() {
    auto base = FKDCurrency::baseCurrency();
    return base ? base->identifier() : 0;
}

// Another account, or a category of the user's, that would be one with this account's category.
bool nameTaken(const std::string& name, const FKDAccount* account) {
    // An account at hand judges the name itself, and any value it returns counts as taken; without
    // one, any account found by that name does.
    if (account ? account->validateName(name).has_value() : FKDAccount::findFirstByName(name) != nullptr)
        return true;
    // For "Savings" this looks up "[Savings]". The account's own category is no clash; for a new
    // account any such category is one.
    auto category = FKDCategory::findFirstByName("[" + name + "]");
    return category && !(account && account->category() == category);
}
} // namespace

FKAccountForm FKAccountForm::forNewAccount() {
    FKAccountForm form;
    form.currencyId = baseCurrencyIdentifier();
    return form;
}

FKAccountForm FKAccountForm::read(const FKDAccount& account) {
    FKAccountForm form;
    form.name = account.name();
    form.typeIndex = account.typeIndex();
    form.bank = account.bank();
    form.number = account.number();
    form.beginningBalance = account.beginningBalance();
    auto currency = account.currency();
    form.currencyId = currency ? currency->identifier() : baseCurrencyIdentifier();
    form.iconIndex = account.iconIndex();
    form.includeInMasterBalance = account.includeInMasterBalance();
    return form;
}

FKAccountForm::Validation FKAccountForm::validate(const FKAccountForm& form, const FKDAccount* account) {
    // Checked first, so an account that keeps its name is still refused when the balance field
    // holds no amount.
    if (!form.beginningBalance) return Validation::InvalidBalance;
    if (account && !account->newRecord() && form.name == account->name()) return Validation::Ok;
    if (!FKDAccount::isValidAccountName(form.name)) return Validation::InvalidName;
    if (nameTaken(form.name, account)) return Validation::DuplicateName;
    return Validation::Ok;
}

std::string FKAccountForm::message(Validation validation, const FKAccountForm& form) {
    switch (validation) {
    case Validation::InvalidName:
        return localized("That's not a valid account name. An account name must be between 1 and 25 "
                         "characters in length and cannot contain any of the following characters: "
                         "\\/:*?<>|.");
    case Validation::DuplicateName:
        // The translated text is known only at run time, hence fmt::runtime; a translation must
        // keep its placeholder valid.
        return fmt::format(fmt::runtime(localized("An account named '{}' already exists.")), form.name);
    case Validation::InvalidBalance:
        return FKAmountRefusal("Beginning balance");
    case Validation::Ok:
        break;
    }
    return {};
}

void FKAccountForm::apply(const FKAccountForm& form, FKDAccount& account) {
    account.setName(form.name);
    if (!account.online()) {
        account.setTypeIndex(form.typeIndex);
        account.setBank(form.bank);
        account.setNumber(form.number);
    }
    account.setBeginningBalance(form.beginningBalance.value_or(0.0));
    account.setIconIndex(form.iconIndex);
    account.setIncludeInMasterBalance(form.includeInMasterBalance);
    // An account in the base currency by default stays so, following a later change of the base.
    bool implicitBase = !account.currency() && form.currencyId == baseCurrencyIdentifier();
    // The old currency is kept for the comparison that decides whether the transfer partners need
    // updating.
    auto currency = account.currency();
    if (!implicitBase) account.setCurrency(form.currencyId ? FKDCurrency::find(form.currencyId) : nullptr);
    // Other accounts' amounts change only with this account's currency, not with a rename.
    if (account.newRecord() || account.currency() == currency) return;
    FKDTransaction::readTransferPartners(account);
    for (const auto& transaction : account.transactions())
        transaction->updateTransferAmount();
}

const std::vector<std::string>& FKAccountForm::banks() {
    static const std::vector<std::string> kBanks = {"Bank of America",
                                                    "First Tech Credit Union",
                                                    "Wells Fargo",
                                                    "Bank One (Chicago)",
                                                    "Bank One (Michigan and Florida)",
                                                    "Bank One (Ohio)",
                                                    "Citibank",
                                                    "Citi Cards",
                                                    "Downey Savings and Loan",
                                                    "USAA Federal Savings Bank"};
    return kBanks;
}
