/*
 * Looks categories up by UID or full name and creates those that a name does not find; the
 * look-ups by name share one set of names, loaded when first needed.
 */
#include "CCategoryList.h"

std::string CCategoryList::GetCategoryFullName(const CUID& uid) {
    auto [it, added] = _fullNames.try_emplace(uid);
    // An empty name is remembered too, so a UID without a category is searched for only once.
    if (added) {
        Pointer category = uid == kSplitCategoryUID ? nullptr : FindByUid(uid);
        if (category) it->second = category->fullName();
    }
    return it->second;
}

CUID CCategoryList::GetOrCreateCategoryID(std::string_view fullName) {
    Pointer category = FindOrCreate(fullName);
    return SavedUid(category, [&] { return "must have uid " + category->name(); });
}

CCategoryList::Pointer CCategoryList::CategoryForUidOrName(const CUID& uid, std::string_view fullName) {
    if (uid == kSplitCategoryUID) return nullptr;
    if (Pointer category = FindByUid(uid)) return category;
    return FindOrCreate(fullName);
}

void CCategoryList::Added(const Pointer& category) {
    // Before the names are read there is nothing to update: the first look-up by name reads them.
    if (_names && category) _names->add(category);
}

CCategoryList::Pointer CCategoryList::FindOrCreate(std::string_view fullName) {
    return FindByName(fullName, [&](const std::string& name) {
        if (!_names) _names.emplace();
        return FKDCategory::findOrCreateByFullName(name, *_names);
    });
}
