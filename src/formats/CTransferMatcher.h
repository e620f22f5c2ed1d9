#pragma once

#include "FKDAccount.h"
#include "FKDTransaction.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Finds the transfers that an import already holds, so that a transfer written in the blocks of both
// of its accounts (as the common finance programs export it) is imported once: the second side finds
// the partner that the first side made.
class CTransferMatcher {
public:
    // An undeleted register transaction of `account` dated `palmDate` whose signed amount in hundredths
    // is `amount`, that is the partner of a transaction in an account named in `others` (ignoring
    // ASCII case), that no side has matched yet and that no record of the import made itself; nullptr
    // for none. The one found counts as matched.
    FKDTransaction::Pointer MatchPartner(const FKDAccount::Pointer& account, uint32_t palmDate,
                                         int64_t amount, const std::vector<std::string>& others);
    // A transaction made from a record, whose transfers went to the accounts named `others`: it is
    // no partner of another record, and the partners it made become findable.
    void Imported(const FKDTransaction::Pointer& transaction, const std::vector<std::string>& others);

private:
    using Key = std::pair<uint32_t, int64_t>; // date, signed amount
    using Index = std::multimap<Key, FKDTransaction::Pointer>;

    Index& IndexOf(const FKDAccount::Pointer& account);
    bool WasImported(const FKDTransaction* transaction);

    // Made on a look into an account, from its transactions held in memory; dropped when the
    // account gains partners.
    std::map<FKDAccount::Pointer, Index> _indexes;
    std::set<FKDTransaction::Pointer> _matched;
    // The transactions made from records, sorted up to `_importedSorted`: a list in place of a node
    // for each of them, which an import of many records would allocate and free again.
    std::vector<const FKDTransaction*> _imported;
    size_t _importedSorted = 0;
};
