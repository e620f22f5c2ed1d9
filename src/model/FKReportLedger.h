#pragma once

#include "Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

    // The transaction's splits in list order; an unsaved transaction's from memory, valid until the
    // next call.
    const std::vector<Split>& splitsOf(FKDTransaction& transaction) const;
    // The transfer partner of that UID exists and is not deleted.
    bool hasTransferTransaction(const Value::Data& transferUid) const;

private:
    using UidSet = std::unordered_set<std::string>;
    static UidSet readUids(const char* select);

    std::unordered_map<int64_t, std::vector<Split>> _splits;
    mutable std::vector<Split> _unsavedSplits;
    // The transactions of the accounts that are linked themselves, as a partner is; all live ones
    // from the database once a link points elsewhere.
    UidSet _linkedTransactions;
    mutable std::optional<UidSet> _liveTransactions;
};
