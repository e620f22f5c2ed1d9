#pragma once

#include "CAccount.h"
#include "FKDAccount.h"

// An account of the data model, held while the importer uses it.
class CModelAccount : public CAccount {
public:
    explicit CModelAccount(FKDAccount::Pointer account) : _account(std::move(account)) {}

    std::string Name() const override { return _account->name(); }
    void SetBeginningBalance(int64_t hundredths) override;
    void Save() override { _account->save(); }

    const FKDAccount::Pointer& Account() const { return _account; }

private:
    FKDAccount::Pointer _account;
};
