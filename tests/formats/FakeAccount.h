/*
 * Stands in for an account with no storage behind it: the balance set and the count of saves stay
 * in public fields for tests to read.
 */
#pragma once

#include "CAccount.h"

#include <cstdint>
#include <optional>
#include <string>

// An account of the in-memory account list.
class FakeAccount : public CAccount {
public:
    explicit FakeAccount(std::string name) : name(std::move(name)) {}

    std::string Name() const override { return name; }
    void SetBeginningBalance(int64_t hundredths) override { beginningBalance = hundredths; }
    void Save() override { ++saves; }

    std::string name;
    std::optional<int64_t> beginningBalance;
    int saves = 0;
};
