#pragma once

#include "Value.h"

#include <string>
#include <vector>

// One downloaded statement: its transactions as the OFX client reports them (each a dictionary of the
// texts "date", "amount", "type", "checkNum", "name", "memo" and "fitId"), its ending date and its
// ledger balance, both texts exactly as received.
class FKStatement {
public:
    explicit FKStatement(Value::Dictionary params = {}) : _params(std::move(params)) {}

    const std::vector<Value::Dictionary>& transactions() const { return _transactions; }
    void addTransaction(Value::Dictionary transaction) { _transactions.push_back(std::move(transaction)); }
    const std::string& endingDate() const { return _endingDate; }
    void setEndingDate(std::string endingDate) { _endingDate = std::move(endingDate); }
    const std::string& balanceAmount() const { return _balanceAmount; }
    void setBalanceAmount(std::string balanceAmount) { _balanceAmount = std::move(balanceAmount); }
    double balanceAmountAsDouble() const;
    // The request parameter as text; "" when absent.
    std::string param(const std::string& key) const { return Value(_params)[key].stringValue(); }

    // The initial values of a new register transaction for one downloaded transaction; the base
    // currency and the built-in type go in as "originalCurrencyId" and "typeId", as record creation
    // takes references, and "checkNumber" is an integer. Finds or
    // creates (and saves) the payee lookup item of the name, so it runs on the main thread. A date
    // text that is no OFX date gives no "date" entry.
    static Value::Dictionary transactionDataFromOfx(const Value::Dictionary& transaction);

private:
    std::vector<Value::Dictionary> _transactions;
    std::string _endingDate;
    std::string _balanceAmount;
    Value::Dictionary _params;
};
