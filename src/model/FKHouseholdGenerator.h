#pragma once

#include <cstdint>

// A synthetic household for benchmarks and tests, the same for the same arguments: payees, two-level
// categories, classes, splits, transfers between its own accounts, one account in a second currency,
// and a few scheduled transactions. It expects the built-in transaction types and currencies.
class FKHouseholdGenerator {
public:
    // Adds `accounts` new accounts and `transactions` register transactions (transfer partners
    // included) to the default database, in one database transaction and one change scope, so that
    // observers hear of it once at the end.
    static void generate(int transactions, int accounts, uint32_t seed);
};
