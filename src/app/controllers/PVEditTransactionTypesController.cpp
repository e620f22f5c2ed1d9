/*
 * Runs the transaction type list on top of FKListController, which supplies the generic editing
 * and deleting. Edit and delete requests first pass a check on the selection, so built-in types
 * end in an alert. A typed value goes through validateValue, and didSetValue then keeps the UID in
 * step with the flags. The document hears of deletions and, when the window loses key status, of
 * the edited types.
 */
#include "PVEditTransactionTypesController.h"

#include "FKDocumentDatabase.h"
#include "FKListView.h"
#include "Localized.h"

namespace {
// The cast is unchecked: it relies on this list holding nothing but the FKDTransactionType records
// that createList and createNewObject supply.
FKDTransactionType& typeOf(FKDRecord& record) {
    return static_cast<FKDTransactionType&>(record);
}
} // namespace

void PVEditTransactionTypesController::edit() {
    if (!refusedForBuiltIn("You can't edit the built-in transaction types.")) FKListController::edit();
}

void PVEditTransactionTypesController::deleteSelected() {
    if (!refusedForBuiltIn("You can't delete the built-in transaction types."))
        FKListController::deleteSelected();
}

// An empty selection is not refused, so the base class decides what happens then. The emptiness
// test must stay first, because front() needs an element.
bool PVEditTransactionTypesController::refusedForBuiltIn(const char* refusal) {
    FKDRecord::Records selected = selectedObjects();
    if (selected.empty() || !typeOf(*selected.front()).builtIn()) return false;
    view()->showAlert(localized(refusal));
    return true;
}

void PVEditTransactionTypesController::windowDidResignKey() {
    // Editing stops before the document updates its types, so the update does not run in the
    // middle of a cell edit.
    stopEditing();
    _document.updateTransactionTypes();
}

FKDRecord::Records PVEditTransactionTypesController::createList() {
    return sorted(
        FKDTransactionType::transactionTypes(),
        [](const FKDTransactionType& a, const FKDTransactionType& b) { return a.compareByName(b); });
}

FKListController::Pointer PVEditTransactionTypesController::createNewObject() {
    auto type = FKDTransactionType::create({{"name", Value(localized("Unnamed Transaction Type"))}});
    type->updateUid();
    return type;
}

void PVEditTransactionTypesController::doDelete(FKDRecord& record) {
    _document.deleteTransactionType(std::static_pointer_cast<FKDTransactionType>(record.shared_from_this()));
}

bool PVEditTransactionTypesController::validateValue(FKDRecord& record, const std::string& key,
                                                     const Value& value) {
    FKDTransactionType& type = typeOf(record);
    std::optional<FKError> error;
    if (key == "name") error = type.validateName(value.stringValue());
    if (key == "debitType") error = type.validateDebitType(value.boolValue());
    if (key == "checkType") error = type.validateCheckType(value.boolValue());
    if (error && view()) view()->showAlert(error->description);
    return !error;
}

// Renaming a type leaves its UID alone; a change of either flag recomputes it.
void PVEditTransactionTypesController::didSetValue(FKDRecord& record, const std::string& key) {
    if (key == "debitType" || key == "checkType") typeOf(record).updateUid();
}
