#include "CClassList.h"

#include "InternalInconsistencyException.h"

std::string CClassList::GetClassName(const CUID& uid) {
    Pointer transactionClass = FindByUid(uid);
    return transactionClass ? transactionClass->name() : std::string();
}

CUID CClassList::GetOrCreateClassID(std::string_view name) {
    return UidByName(name, [&] {
        Pointer transactionClass =
            FindByName(name, [](const std::string& text) { return FKDClass::findOrCreateByName(text); });
        if (!transactionClass) return CUID{};
        if (transactionClass->newRecord()) transactionClass->save();
        CUID uid{};
        UID_CopyFromData(uid, transactionClass->uid());
        assertThat(!UID_IsNil(uid), "uid must not be nil");
        return uid;
    });
}
