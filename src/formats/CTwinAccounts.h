#pragma once

#include "CAccounts.h"
#include "FKDAccount.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

// A look at a file before it goes into one account: whether each of its records is one the account
// holds already, of the same day, signed amount and payee. Nothing is made or saved, and the look
// ends at the first record the account lacks (NewRecord is thrown through the importer).
class CTwinAccounts : public CAccounts {
public:
    struct NewRecord {};

    explicit CTwinAccounts(const FKDAccount::Pointer& account);

    CAccount* Active() { return &_active; }
    // The records looked at, each one the account held.
    int Twins() const { return _twins; }

    CAccount* GetAccountByName(const std::string& name) override;
    bool FindOrCreateTransferAccount(const std::string& /*name*/) override { return true; }
    void ImportTransaction(CAccount& account, const TRImport& record) override;
    CUID GetOrCreateCategoryID(std::string_view /*fullName*/) override { return CUID{}; }
    CUID GetOrCreateClassID(std::string_view /*name*/) override { return CUID{}; }
    std::string GetCategoryFullName(const CUID& /*uid*/) override { return {}; }
    std::string GetClassName(const CUID& /*uid*/) override { return {}; }

private:
    class Account : public CAccount {
    public:
        explicit Account(std::string name) : _name(std::move(name)) {}
        std::string Name() const override { return _name; }
        void SetBeginningBalance(int64_t /*hundredths*/) override {}
        void Save() override {}

    private:
        std::string _name;
    };
    // Day, signed hundredths and payee in ASCII lower case.
    using Key = std::tuple<int64_t, int64_t, std::string>;

    Account _active;
    std::set<Key> _held;
    int _twins = 0;
};
