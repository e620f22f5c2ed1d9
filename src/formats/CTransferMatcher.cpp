#include "CTransferMatcher.h"

#include "FKDSplit.h"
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

void CTransferMatcher::AddPartnersOf(FKDTransaction& transaction) {
    if (auto partner = transaction.transferTransaction()) Add(partner);
    for (const auto& split : transaction.splits()) {
        if (auto partner = split->transferTransaction()) Add(partner);
    }
}

CTransferMatcher::Index& CTransferMatcher::IndexOf(const FKDAccount::Pointer& account) {
    auto [it, added] = _indexes.try_emplace(account);
    if (added) {
        for (const auto& transaction : account->transactions()) {
            if (IsTransferPartner(*transaction))
                it->second.emplace(
                    Key{AsPalmDate(*transaction->date()), AmountAsValue64(transaction->realAmount())},
                    transaction);
        }
    }
    return it->second;
}

// Only an account already looked into keeps an index; a later first look reads the partner anyway.
void CTransferMatcher::Add(const FKDTransaction::Pointer& partner) {
    auto it = _indexes.find(partner->account());
    if (it == _indexes.end() || !IsTransferPartner(*partner)) return;
    it->second.emplace(Key{AsPalmDate(*partner->date()), AmountAsValue64(partner->realAmount())}, partner);
}
