#pragma once

#include "CUID.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// The look-ups of one import or export, remembered for its length: records of class `R` by the name
// a file gave, and by UID.
template <class R> class FKShimWithCache {
public:
    using Pointer = std::shared_ptr<R>;

    // The record cached for `name`, else `find(name)`, cached unless it is nullptr.
    template <class Find> Pointer FindByName(std::string_view name, Find&& find) {
        std::string key(name);
        if (auto it = _byName.find(key); it != _byName.end()) return it->second;
        Pointer record = find(key);
        AddToCache(record, key);
        return record;
    }
    // The undeleted record with that UID; nullptr for the nil UID or none.
    Pointer FindByUid(const CUID& uid) {
        if (UID_IsNil(uid)) return nullptr;
        auto [it, added] = _byUid.try_emplace(uid);
        if (added) it->second = R::findFirstByUid(UID_ToData(uid));
        return it->second;
    }
    void AddToCache(const Pointer& record, const std::string& name) {
        if (record) _byName[name] = record;
    }

private:
    std::unordered_map<std::string, Pointer> _byName;
    std::map<CUID, Pointer> _byUid;
};
