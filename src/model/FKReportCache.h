#pragma once

#include "Date.h"
#include "NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class FKDAccount;
class FKDCategory;
class FKDClass;
class FKDTransaction;
class PVDateRange;
class ZuSqlite;

// What a report reads of each transaction, copied from the records into one compact list per
// account, so that a calculation walks the lists instead of waiting on memory for every record. A
// list keeps the order of the account's transaction list and follows the records: a transaction that
// posts a change (saved or not) is read again, as is one the list did not hold at its place; a bulk
// change, a reset, a changed transaction type or another default database reads everything again.
// Changes held back by a change scope reach it when the scope ends.
class FKReportCache {
public:
    struct Row {
        std::shared_ptr<FKDTransaction> transaction;
        std::optional<Date> date;
        std::shared_ptr<FKDCategory> category;
        std::shared_ptr<FKDClass> transactionClass;
        std::string uid;         // the bytes of the UID, as a key
        std::string transferUid; // empty for none
        double amount;           // signed, in the account's currency
        int64_t identifier;
        bool counted; // a register transaction that is not void
        bool debit;
        bool unsaved; // read again each time: a record without a row posts none of its changes

        // Counted and dated within the range.
        bool counts(const PVDateRange& range) const;
    };

    FKReportCache() = default;
    FKReportCache(const FKReportCache&) = delete;
    FKReportCache& operator=(const FKReportCache&) = delete;

    // The account's transactions in the order of its list, brought up to date. Valid until the next
    // call for the same account.
    const std::vector<Row>& rowsOf(FKDAccount& account);

private:
    struct AccountRows {
        std::weak_ptr<FKDAccount> account;
        std::vector<Row> rows;
    };

    static Row rowOf(const std::shared_ptr<FKDTransaction>& transaction);
    // Starts over on the default database when it is another one than the lists were read from.
    void followDefaultDatabase();
    void observe();
    void changed(const void* record);
    void forgetAll();

    std::weak_ptr<ZuSqlite> _database;
    std::unordered_map<int64_t, AccountRows> _accounts; // by account identifier
    // The records that posted a change since their rows were read.
    std::unordered_set<const void*> _changed;
    bool _forgetAll = false;
    std::vector<ObserverToken> _observers;
};
