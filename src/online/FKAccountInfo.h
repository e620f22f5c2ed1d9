#pragma once

#include <cstdint>
#include <string>

// One account that a bank reports for a login, as the select-online-account panel offers it.
class FKAccountInfo {
public:
    // The account type indexes of the data model that an account list can give.
    enum AccountType : int8_t {
        kChecking = 0,
        kSavings = 1,
        kCreditCard = 3,
        kMoneyMarket = 6,
        kCreditLine = 7
    };

    FKAccountInfo() = default;
    FKAccountInfo(int8_t accountType, std::string accountId, std::string bankId)
        : _accountType(accountType), _accountId(std::move(accountId)), _bankId(std::move(bankId)) {}

    int8_t accountType() const { return _accountType; }
    void setAccountType(int8_t accountType) { _accountType = accountType; }
    const std::string& accountId() const { return _accountId; }
    void setAccountId(std::string accountId) { _accountId = std::move(accountId); }
    // Empty for a credit card.
    const std::string& bankId() const { return _bankId; }
    void setBankId(std::string bankId) { _bankId = std::move(bankId); }
    const std::string& clientUID() const { return _clientUID; }
    void setClientUID(std::string clientUID) { _clientUID = std::move(clientUID); }

    // By account id, blind to case.
    int compareByAccountId(const FKAccountInfo& other) const;

private:
    int8_t _accountType = kChecking;
    std::string _accountId;
    std::string _bankId;
    std::string _clientUID;
};
