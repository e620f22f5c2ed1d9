#pragma once

#include "FKListController.h"

class FKDocumentDatabase;

// The classes by name; a deleted class is forgotten by every transaction.
class PVEditClassesController : public FKListController {
public:
    explicit PVEditClassesController(FKDocumentDatabase& document) : _document(document) {}

    void windowDidResignKey() override;

protected:
    FKDRecord::Records createList() override;
    Pointer createNewObject() override;
    void doDelete(FKDRecord& record) override;

private:
    FKDocumentDatabase& _document;
};
