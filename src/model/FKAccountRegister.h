#pragma once

#include "FKDAccount.h"
#include "FKMoney.h"
#include "FKRegisterNames.h"
#include "FKRegisterRows.h"

#include <cstdint>
#include <optional>
#include <vector>

class FKDTransaction;

// One account's register worked out on its own, from the account's own transactions: what a command
// about one account shows, at the cost of that account alone instead of the whole file's shared
// register. Its rows and running balances are those of the shared register.
class FKAccountRegister {
public:
    // Reads the account's own transactions when none are loaded yet.
    explicit FKAccountRegister(FKDAccount& account);

    // The account's register transactions in balance order, the void ones (which count in no balance)
    // placed among them by the same order.
    const std::vector<const FKDTransaction*>& rows() const { return _rows; }
    // The account's balance after the row-th of rows(); nothing for a void one.
    std::optional<FKMoney> runningBalanceAt(size_t row) const;

private:
    static constexpr uint32_t kVoid = UINT32_MAX;

    FKRegisterNames _names;
    FKRegisterRows _counted;
    FKMoney::Currency _currency;
    std::vector<const FKDTransaction*> _rows;
    std::vector<uint32_t> _countedPlaces; // by row: its place among the counted, or kVoid
};
