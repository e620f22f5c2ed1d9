#pragma once

#include "Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One downloaded statement: its transactions as the OFX client reports them, its ending date and its
// ledger balance, both texts exactly as received.
class FKDPayeeLookupItem;

class FKStatement {
public:
    // One entry's texts as the OFX client reports them; "" for a check number or memo it lacks. The
    // seven texts share one string, as a statement may hold many thousands of entries.
    class Transaction {
    public:
        Transaction() : Transaction("", "", "", "", "", "", "") {}
        Transaction(std::string_view date, std::string_view amount, std::string_view type,
                    std::string_view checkNum, std::string_view name, std::string_view memo,
                    std::string_view fitId);

        std::string_view date() const { return field(0); }
        std::string_view amount() const { return field(1); }
        std::string_view type() const { return field(2); }
        std::string_view checkNum() const { return field(3); }
        std::string_view name() const { return field(4); }
        std::string_view memo() const { return field(5); }
        std::string_view fitId() const { return field(6); }

        bool operator==(const Transaction&) const = default;
        // The texts by the keys "date", "amount", "type", "checkNum", "name", "memo" and "fitId".
        Value::Dictionary dictionary() const;
        // The texts of such a dictionary; "" for a key it lacks (numbers as their decimal text).
        static Transaction fromDictionary(const Value::Dictionary& values);

    private:
        static constexpr size_t kFields = 7;
        std::string_view field(size_t index) const {
            size_t begin = index ? _ends[index - 1] : 0;
            return std::string_view(_texts).substr(begin, _ends[index] - begin);
        }

        std::string _texts;           // the texts one after another
        uint32_t _ends[kFields] = {}; // where each text ends in _texts
    };

    explicit FKStatement(Value::Dictionary params = {}) : _params(std::move(params)) {}

    const std::vector<Transaction>& transactions() const { return _transactions; }
    void addTransaction(Transaction transaction) { _transactions.push_back(std::move(transaction)); }
    // Makes room for `count` more transactions.
    void reserveTransactions(size_t count) { _transactions.reserve(_transactions.size() + count); }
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
    // text that is no OFX date gives no "date" entry, an amount text that is no OFX amount (or one
    // beyond the range a database holds) no "amount" and "baseAmount".
    static Value::Dictionary transactionDataFromOfx(const Transaction& transaction);
    // What the rows of one statement share, looked up once for all of them: a statement may hold
    // thousands of rows of a few hundred payees.
    struct Lookups {
        std::unordered_map<std::string, std::shared_ptr<FKDPayeeLookupItem>> items;
        std::unordered_map<const void*, Value> typeIds; // by the built-in type's UID
        Value baseCurrencyId;
    };
    static Value::Dictionary transactionDataFromOfx(const Transaction& transaction, Lookups& lookups);
    // The same for an entry given as a dictionary of its texts (see Transaction::dictionary).
    static Value::Dictionary transactionDataFromOfx(const Value::Dictionary& transaction);

private:
    std::vector<Transaction> _transactions;
    std::string _endingDate;
    std::string _balanceAmount;
    Value::Dictionary _params;
};
