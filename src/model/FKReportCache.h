#pragma once

#include "Date.h"
#include "FKReportRecordIndex.h"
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
class FKReportLedger;
class PVDateRange;
class ZuSqlite;

// What a report reads of each transaction, copied from the records into one compact list per
// account, so that a calculation walks the lists instead of waiting on memory for every record. A
// list keeps the order of the account's transaction list and follows the records: a transaction that
// posts a change (saved or not) is read again, as is one the list did not hold at its place; a bulk
// change, a reset, a changed transaction type or another default database reads everything again.
// Changes held back by a change scope reach it when the scope ends. Beside the rows lie the
// transactions themselves, in a list that a report's rows may point into: it is never changed while
// anyone else holds it, so a calculation touches no transaction record.
class FKReportCache {
public:
    using Transactions = std::vector<std::shared_ptr<FKDTransaction>>;
    // What a calculation walks, and nothing else, so that the lists stay short: 32 bytes.
    struct Row {
        Date date;
        double amount;             // signed, in the account's currency
        uint32_t category;         // a number of category(), 0 for none
        uint32_t transactionClass; // a number of transactionClass(), 0 for none
        // From the ledger the rows were last resolved with:
        uint32_t splitPlace = 0;    // of its stored splits, 0 for none
        bool partnered : 1 = false; // its transfer partner exists
        bool dated : 1;
        bool counted : 1; // a register transaction that is not void
        bool debit : 1;
        bool unsaved : 1; // read again each time: a record without a row posts none of its changes

        // Counted and dated within the range.
        bool counts(const PVDateRange& range) const;
    };
    // An account's rows and, at the same places, its transactions.
    struct AccountRows {
        const std::vector<Row>* rows;
        std::shared_ptr<const Transactions> transactions;
    };
    using Accounts = std::vector<std::shared_ptr<FKDAccount>>;
    // What a calculation reads: the ledger of the splits and transfer partners of the transactions of
    // `accounts` (the document's accounts), and the rows of each of `covered` in turn, brought up to
    // date and resolved with that ledger. The ledger is kept until a split or a transaction's place
    // among the partners changes; the rows hold until the next call.
    struct Reading {
        std::shared_ptr<const FKReportLedger> ledger;
        std::vector<AccountRows> covered;
    };

    FKReportCache() = default;
    FKReportCache(const FKReportCache&) = delete;
    FKReportCache& operator=(const FKReportCache&) = delete;

    Reading read(const Accounts& accounts, const Accounts& covered);
    // The records the rows name by number, until the next call of read().
    FKDCategory* category(uint32_t number) const { return _categories.at(number); }
    FKDClass* transactionClass(uint32_t number) const { return _classes.at(number); }

private:
    // What places a transaction among the transfer partners and splits.
    struct Link {
        int64_t identifier;
        uint64_t uid;         // as a key (FKReportLedger::uidKey)
        uint64_t transferUid; // 0 for none
        bool operator==(const Link&) const = default;
    };
    struct Cached {
        std::weak_ptr<FKDAccount> account;
        std::vector<Row> rows;
        std::vector<Link> links; // at the rows' places
        std::shared_ptr<Transactions> transactions = std::make_shared<Transactions>();
        bool anyUnsaved = false;
    };

    // The account's rows in the order of its list, brought up to date.
    AccountRows rowsOf(FKDAccount& account);
    Row rowOf(const FKDTransaction& transaction);
    static Link linkOf(const FKDTransaction& transaction);
    // The list of transactions to change, a copy of its own when a report still points into it.
    static Transactions& writable(Cached& cached);
    // Reads the row at `place` again, resolved as before; the ledger goes when its link changed.
    void readAgain(Cached& cached, size_t place, const FKDTransaction& transaction);
    std::shared_ptr<const FKReportLedger> ledger(const Accounts& accounts);
    void resolve(const FKReportLedger& ledger);
    // Starts over on the default database when it is another one than the lists were read from.
    void followDefaultDatabase();
    void observe();
    void changed(const void* record);
    void forgetAll();

    std::weak_ptr<ZuSqlite> _database;
    std::unordered_map<int64_t, Cached> _accounts; // by account identifier
    FKReportRecordIndex<FKDCategory> _categories;
    FKReportRecordIndex<FKDClass> _classes;
    // The records that posted a change since their rows were read.
    std::unordered_set<const void*> _changed;
    bool _forgetAll = false;
    std::shared_ptr<const FKReportLedger> _ledger;
    std::vector<ObserverToken> _observers;
};
