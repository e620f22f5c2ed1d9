#pragma once

#include "COfxClient.h"

#include <memory>
#include <string>

class FKStatement;

// Fills one statement from a statement response. A response for another account than the one asked
// for is refused, so that its transactions are never filed into the wrong account.
class FKStatementHandler : public COfxClient::MGetStatementEventHandler {
public:
    // The code that stops the exchange when the response names another account.
    static constexpr int kWrongAccount = -2;

    // `accountNumber` is the ACCTID that the response must carry.
    FKStatementHandler(std::shared_ptr<FKStatement> statement, std::string accountNumber);

    bool Progress(unsigned short percent) override;
    int ProcessAcctId(const char* accountId) override;
    void ProcessTransactionCount(size_t count) override;
    int ProcessTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                           const char* name, const char* memo, const char* fitId) override;
    int ProcessDtEnd(const char* endDate) override;
    int ProcessBalAmt(const char* balance) override;

    const std::shared_ptr<FKStatement>& statement() const { return _statement; }
    // Why the handler stopped the exchange; empty when it did not.
    const std::string& errorText() const { return _errorText; }

private:
    std::shared_ptr<FKStatement> _statement;
    std::string _accountNumber;
    std::string _errorText;
};
