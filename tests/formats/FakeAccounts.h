#pragma once

#include "CAccounts.h"
#include "FakeAccount.h"

#include <memory>
#include <string>
#include <vector>

// The data model in memory: accounts by name, categories and classes by UID, and the transactions
// imported, in order.
class FakeAccounts : public CAccounts {
public:
    struct Imported {
        std::string account;
        TRImport record;
    };

    FakeAccount& AddAccount(const std::string& name);
    FakeAccount* Find(const std::string& name);

    CAccount* GetAccountByName(const std::string& name) override { return Find(name); }
    bool FindOrCreateTransferAccount(const std::string& name) override;
    void ImportTransaction(CAccount& account, const TRImport& record) override;
    CUID GetOrCreateCategoryID(std::string_view fullName) override;
    CUID GetOrCreateClassID(std::string_view name) override;
    std::string GetCategoryFullName(const CUID& uid) override { return CategoryFullName(uid); }
    std::string GetClassName(const CUID& uid) override;

    // The full name of a category, or the name of a class, by UID; empty for none.
    std::string CategoryFullName(const CUID& uid) const;
    std::string ClassName(const CUID& uid) const;

    std::vector<std::unique_ptr<FakeAccount>> accounts;
    std::vector<std::string> categories; // full names
    std::vector<std::string> classes;
    std::vector<Imported> imported;
};
