/*
 * Builds one account's register in the constructor: FKRegisterRows reads and sums the counted
 * transactions, the void ones are sorted apart, and both are merged into _rows. _countedPlaces
 * runs parallel to _rows and leads runningBalanceAt back to a row's sum.
 */
#include "FKAccountRegister.h"

#include "FKDTransaction.h"

#include <algorithm>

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
    _countedPlaces.reserve(counted.size() + voided.size());
    // Merged as std::merge does, a void one going first only where it orders before the counted one.
    for (size_t c = 0, v = 0; c < counted.size() || v < voided.size();) {
        bool isVoid = v < voided.size() && (c == counted.size() || ordered(voided[v], counted[c]));
        _rows.push_back(isVoid ? voided[v++] : counted[c]);
        // For counted A and C with a void B between them, the rows are A, B, C and the places 0,
        // kVoid, 1.
        _countedPlaces.push_back(isVoid ? kVoid : static_cast<uint32_t>(c++));
    }
}

std::optional<FKMoney> FKAccountRegister::runningBalanceAt(size_t row) const {
    // A row past the end raises std::out_of_range here.
    uint32_t place = _countedPlaces.at(row);
    if (place == kVoid) return std::nullopt;
    return FKMoney(_counted.runningBalanceAt(place), _currency);
}
