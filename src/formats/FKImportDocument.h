#pragma once

#include <memory>

class FKDAccount;

// What a file import asks of the main document around it.
class FKImportDocument {
public:
    virtual ~FKImportDocument() = default;

    // Reads the transactions anew, once after every import.
    virtual void updateTransactions() = 0;
    virtual void updateClassesAndCategories() = 0;
    // Shows the account that the import went into.
    virtual void selectAccount(const std::shared_ptr<FKDAccount>& account) = 0;
};
