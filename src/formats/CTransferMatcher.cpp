/*
 * Looks up the second side of a transfer by date and signed amount. MatchPartner searches an index
 * of the account, which IndexOf builds on first use; Imported notes what the import made and drops
 * the indexes this outdates. A transaction has to be reported through Imported before an index is
 * built for WasImported to keep it out.
 */
#include "CTransferMatcher.h"

#include "FormatText.h"
#include "RecordConversions.h"

#include <algorithm>

namespace {
bool IsTransferPartner(const FKDTransaction& transaction) {
    return transaction.kind() == FKDTransaction::kKindRegister && !transaction.deleted() &&
           !transaction.transferUid().empty() && transaction.date();
}
} // namespace

FKDTransaction::Pointer CTransferMatcher::MatchPartner(const FKDAccount::Pointer& account, uint32_t palmDate,
                                                       int64_t amount,
                                                       const std::vector<std::string>& others) {
    auto [first, last] = IndexOf(account).equal_range({palmDate, amount});
    for (auto it = first; it != last; ++it) {
        const FKDTransaction::Pointer& candidate = it->second;
        // The index can be older than a deletion, so the flag is tested again here. Matches are
        // kept outside the index and so survive its rebuilding.
        if (_matched.contains(candidate) || candidate->deleted()) continue;
        auto source = candidate->transferTransaction();
        auto sourceAccount = source ? source->account() : nullptr;
        if (!sourceAccount) continue;
        bool named = std::any_of(others.begin(), others.end(), [&](const std::string& name) {
            return EqualsNoCase(name, sourceAccount->name());
        });
        if (!named) continue;
        _matched.insert(candidate);
        return candidate;
    }
    return nullptr;
}

// A partner's lookup would read the database; the account's transactions in memory hold it.
void CTransferMatcher::Imported(const FKDTransaction::Pointer& transaction,
                                const std::vector<std::string>& others) {
    _imported.push_back(transaction.get());
    // The transaction's own account keeps its index, which would leave the transaction out anyway.
    std::erase_if(_indexes, [&](const auto& entry) {
        return std::any_of(others.begin(), others.end(),
                           [&](const std::string& name) { return EqualsNoCase(name, entry.first->name()); });
    });
}

CTransferMatcher::Index& CTransferMatcher::IndexOf(const FKDAccount::Pointer& account) {
    auto [it, added] = _indexes.try_emplace(account);
    if (added) {
        for (const auto& transaction : account->transactions()) {
            if (IsTransferPartner(*transaction) && !WasImported(transaction.get()))
                it->second.emplace(
                    Key{AsPalmDate(*transaction->date()), AmountAsValue64(transaction->realAmount())},
                    transaction);
        }
    }
    return it->second;
}

bool CTransferMatcher::WasImported(const FKDTransaction* transaction) {
    // New entries are appended unsorted, so only that tail is sorted and then merged: with 100
    // sorted entries and 3 new ones, 3 are sorted. Without this step the binary search would miss
    // entries.
    if (_importedSorted < _imported.size()) {
        auto sorted = _imported.begin() + static_cast<std::ptrdiff_t>(_importedSorted);
        std::sort(sorted, _imported.end());
        std::inplace_merge(_imported.begin(), sorted, _imported.end());
        _importedSorted = _imported.size();
    }
    return std::binary_search(_imported.begin(), _imported.end(), transaction);
}
