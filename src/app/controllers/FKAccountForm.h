#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKDAccount;

// The values of the account sheet, read from an account and applied to it. Every field is read anew,
// so nothing of the account shown before stays in the sheet.
struct FKAccountForm {
    enum class Validation { Ok, InvalidName, DuplicateName, InvalidBalance };

    std::string name;
    int typeIndex = 0;
    std::string bank;
    std::string number;
    // Nothing: the field holds no amount.
    std::optional<double> beginningBalance = 0.0;
    int64_t currencyId = 0; // 0: none
    int iconIndex = 0;
    bool includeInMasterBalance = true;

    // What a new account starts with: an empty name, in the base currency, counted in the master balance.
    static FKAccountForm forNewAccount();
    // The account's own values; the base currency stands for an account without a currency.
    static FKAccountForm read(const FKDAccount& account);
    // The name must be a valid account name that no other account, and no category "[name]" other than
    // this account's own, already has (ignoring case). An existing account keeping its stored name
    // passes whatever that name is, as files hold such names. `account` is nullptr for a new account.
    static Validation validate(const FKAccountForm& form, const FKDAccount* account);
    // The refusal's text; empty for Ok.
    static std::string message(Validation validation, const FKAccountForm& form);
    // Name, type, bank, number, beginning balance, icon, master balance and currency in that order, then,
    // when the currency changed, every transaction's transfer partner follows it. An online account keeps its
    // bank, number and type, which the sheet does not let the user change. Nothing is saved here but
    // the partners. The form must have passed validate.
    static void apply(const FKAccountForm& form, FKDAccount& account);

    // The banks the sheet's bank field offers.
    static const std::vector<std::string>& banks();
};
