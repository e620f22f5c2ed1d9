#pragma once

#include "FKMoney.h"

#include <optional>

class FKDAccount;

// What accounts read of the shared register: each account's balance and cleared balance, in the
// account's currency. The register made last is the shared one until it goes.
class FKAccountBalances {
public:
    FKAccountBalances(const FKAccountBalances&) = delete;
    FKAccountBalances& operator=(const FKAccountBalances&) = delete;

    // nullptr while no register is open.
    static FKAccountBalances* shared();

    virtual std::optional<FKMoney> balanceForAccount(const FKDAccount& account) const = 0;
    virtual std::optional<FKMoney> clearedBalanceForAccount(const FKDAccount& account) const = 0;

protected:
    FKAccountBalances();
    virtual ~FKAccountBalances();
};
