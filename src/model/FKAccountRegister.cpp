#include "FKAccountRegister.h"

#include "FKDTransaction.h"

#include <algorithm>
#include <iterator>

FKAccountRegister::FKAccountRegister(FKDAccount& account) : _currency(account.currency()) {
    account.loadOwnTransactions();
    _counted.read(account, _names);
    _counted.recompute(account.beginningBalance(), _names.ranks());
    auto ordered = [](const FKDTransaction* a, const FKDTransaction* b) {
        return a->compareForBalanceOrder(*b) < 0;
    };
    std::vector<const FKDTransaction*> voided;
    for (const auto& record : account.transactionRecords()) {
        const auto& transaction = static_cast<const FKDTransaction&>(*record);
        if (transaction.kind() == FKDTransaction::kKindRegister && transaction.isVoid())
            voided.push_back(&transaction);
    }
    std::stable_sort(voided.begin(), voided.end(), ordered);
    auto counted = _counted.transactions();
    _rows.reserve(counted.size() + voided.size());
    std::merge(counted.begin(), counted.end(), voided.begin(), voided.end(), std::back_inserter(_rows),
               ordered);
}

std::optional<FKMoney> FKAccountRegister::runningBalance(const FKDTransaction& transaction) const {
    auto balance = _counted.runningBalance(transaction);
    return balance ? std::optional(FKMoney(*balance, _currency)) : std::nullopt;
}
