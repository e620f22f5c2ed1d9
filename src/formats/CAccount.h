#pragma once

#include <cstdint>
#include <string>

// An account of the data model as the importers see it; the account list owns it.
class CAccount {
public:
    virtual ~CAccount() = default;

    virtual std::string Name() const = 0;
    virtual void SetBeginningBalance(int64_t hundredths) = 0;
    virtual void Save() = 0;
};
