#pragma once

#include "FKAccountLogin.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "FKFidbClient.h"

#include <string>

// Accounts set up for online access, as the online setup leaves them, for the go-online tests.
namespace OnlineAccounts {
// The bank list of the directory: bank 101 (refreshed on first use) and, when asked, bank 102 already
// refreshed, its server at `refreshedUrl`. The change number is then 42.
inline void storeBankList(const std::string& refreshedUrl = "") {
    Value::Array banks{Value::Dictionary{{"UID", "101"}, {"BANKNAME", "First Example Bank"}}};
    if (!refreshedUrl.empty())
        banks.push_back(Value::Dictionary{{"UID", "102"}, {"BANKNAME", "Second Bank"}});
    FKFidbClient::processChanges({{"ChangeNumber", 42}, {"BANKS", Value::Dictionary{{"BANK", banks}}}});
    if (refreshedUrl.empty()) return;
    auto second = FKDFinancialInstitute::findFirstByIUid(102);
    second->setUrl(refreshedUrl);
    second->setOrg("Bank");
    second->setFid("1002");
    second->setLastUpdate(Date::now());
    second->setLastProfileUpdate(Date::now());
    second->save();
}

// The account of that name (made when missing) online at bank `fiUid` as number `number`, its login
// stored without a password (no database password).
inline FKDAccount::Pointer makeOnline(const std::string& name, const std::string& number = "12345",
                                      int fiUid = 101) {
    auto account = FKDAccount::findFirstByName(name);
    if (!account) account = FKDAccount::createAccountNamed(name);
    account->setOnline(true);
    account->setFiUid(fiUid);
    account->setBankId("121000248");
    account->setNumber(number);
    setLogin(*account, FKOnlineLogin("abc", "", "client-1"), nullptr);
    account->save();
    return account;
}
} // namespace OnlineAccounts
