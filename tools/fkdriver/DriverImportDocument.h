#pragma once

#include "FKDocumentDatabase.h"
#include "FKImportDocument.h"

// The driver's document around an import: nothing shows, the lists are read anew.
class DriverImportDocument : public FKImportDocument {
public:
    explicit DriverImportDocument(FKDocumentDatabase& database) : _database(database) {}

    void updateTransactions() override {}
    void updateClassesAndCategories() override {
        _database.updateClasses();
        _database.updateCategories();
    }
    void selectAccount(const std::shared_ptr<FKDAccount>&) override {}

private:
    FKDocumentDatabase& _database;
};
