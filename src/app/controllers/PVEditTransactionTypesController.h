#pragma once

#include "FKListController.h"

class FKDocumentDatabase;

// The transaction types by name with their withdrawal and check-number flags. The built-in types are
// neither edited nor deleted; a deleted type's transactions become Withdrawals or Deposits.
class PVEditTransactionTypesController : public FKListController {
public:
    explicit PVEditTransactionTypesController(FKDocumentDatabase& document) : _document(document) {}

    void edit() override;
    void deleteSelected() override;
    void windowDidResignKey() override;

protected:
    FKDRecord::Records createList() override;
    Pointer createNewObject() override;
    void doDelete(FKDRecord& record) override;
    bool validateValue(FKDRecord& record, const std::string& key, const Value& value) override;
    // The flags travel in the UID too.
    void didSetValue(FKDRecord& record, const std::string& key) override;

private:
    // Shows `refusal` when the first selected type is built in.
    bool refusedForBuiltIn(const char* refusal);

    FKDocumentDatabase& _document;
};
