#pragma once

#include <cstdint>

// An account of the data model as the importers see it; the account list owns it.
class CAccount {
public:
    virtual ~CAccount() = default;

    virtual void SetBeginningBalance(int64_t hundredths) = 0;
    virtual void Save() = 0;
};
