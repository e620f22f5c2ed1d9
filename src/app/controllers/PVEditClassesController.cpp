/*
 * Lists the classes sorted by name for editing and passes each deletion on to the document.
 */
#include "PVEditClassesController.h"

#include "FKDocumentDatabase.h"
#include "Localized.h"

void PVEditClassesController::windowDidResignKey() {
    // Editing ends before the document updates its classes, so no edit is still open at that
    // point.
    stopEditing();
    _document.updateClasses();
}

FKDRecord::Records PVEditClassesController::createList() {
    return sorted(FKDClass::classes(),
                  [](const FKDClass& a, const FKDClass& b) { return a.compareByName(b); });
}

FKListController::Pointer PVEditClassesController::createNewObject() {
    return FKDClass::create({{"name", Value(localized("Unnamed Class"))}});
}

void PVEditClassesController::doDelete(FKDRecord& record) {
    _document.deleteClass(std::static_pointer_cast<FKDClass>(record.shared_from_this()));
}
