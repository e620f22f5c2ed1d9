#pragma once

#include "COfxClient.h"
#include "FKAccountInfo.h"

#include <vector>

// Collects the accounts of an account-information response, in the order the bank lists them.
class CGetAccountInfoEventHandler : public COfxClient::MGetAccountInfoEventHandler {
public:
    bool Progress(unsigned short percent) override;
    // An account type other than checking, savings, money market and credit line is malformed (4).
    int ProcessBankAcctInfo(const char* bankId, const char* accountId, const char* accountType) override;
    int ProcessCreditCardAcctInfo(const char* accountId) override;

    const std::vector<FKAccountInfo>& GetAccounts() const { return _accounts; }

private:
    std::vector<FKAccountInfo> _accounts;
};
