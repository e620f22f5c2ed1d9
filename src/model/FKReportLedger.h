#pragma once

#include "Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

class FKDCategory;
class FKDClass;
class FKDTransaction;

// What a report calculation reads in one pass instead of once per transaction: the stored splits of
// every transaction, and which transfer partners still exist.
class FKReportLedger {
public:
    struct Split {
        double amount;
        std::shared_ptr<FKDCategory> category;
        std::shared_ptr<FKDClass> splitClass;
    };

    FKReportLedger();

    // The bytes of a UID as a key of the look-ups below.
    static std::string uidKey(const Value::Data& uid) { return std::string(uid.begin(), uid.end()); }

    // The stored splits of the transaction of that identifier, in list order.
    std::span<const Split> splitsOf(int64_t transaction) const;
    // An unsaved transaction's splits from memory, valid until the next call.
    std::span<const Split> unsavedSplitsOf(FKDTransaction& transaction) const;
    // Takes a transaction of the user's accounts, of that identifier and UID (its bytes as a key), as
    // a possible transfer partner. The engine passes each one while it reads it anyway, so that every
    // transaction is read once.
    void addPartnerCandidate(int64_t transaction, const std::string& uid, bool hasTransferUid);
    // The transfer partner of that UID (its bytes as a key) exists and is not deleted; asked once
    // every candidate is in.
    bool hasTransferTransaction(const std::string& transferUid) const;

private:
    using UidSet = std::unordered_set<std::string>;
    // The splits of one transaction: [begin, end) of _splits.
    struct SplitRange {
        int64_t transaction;
        size_t begin;
        size_t end;
    };
    static UidSet readUids(const char* select);

    // Grouped by transaction, in identifier order: a sorted look-up, without a node per transaction.
    std::vector<Split> _splits;
    std::vector<SplitRange> _ranges;
    mutable std::vector<Split> _unsavedSplits;
    std::unordered_set<int64_t> _splitTransferSources;
    // The transactions of the accounts that are linked themselves, as a partner is; all live ones
    // from the database once a link points elsewhere.
    UidSet _linkedTransactions;
    mutable std::optional<UidSet> _liveTransactions;
};
