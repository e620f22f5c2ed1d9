/*
 * Gives classes by UID or by name, creating one for a name not found, with an empty result for no
 * class.
 */
#include "CClassList.h"

std::string CClassList::GetClassName(const CUID& uid) {
    Pointer transactionClass = FindByUid(uid);
    return transactionClass ? transactionClass->name() : std::string();
}

CUID CClassList::GetOrCreateClassID(std::string_view name) {
    return SavedUid(
        FindByName(name, [](const std::string& text) { return FKDClass::findOrCreateByName(text); }),
        [] { return "uid must not be nil"; });
}
