#pragma once

#include "CUID.h"
#include "InternalInconsistencyException.h"
#include "TextKeyedMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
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
        if (auto it = _byName.find(name); it != _byName.end()) return it->second;
        std::string key(name);
        Pointer record = find(key);
        AddToCache(record, key);
        return record;
    }
    // The UID of `record`, saved first if it has no row yet; nil for none. `missing` names what an
    // unsaved UID would mean.
    template <class Missing> static CUID SavedUid(const Pointer& record, Missing&& missing) {
        CUID uid{};
        if (!record) return uid;
        if (record->newRecord()) record->save();
        auto bytes = record->uidBytes();
        if (bytes.size() >= uid.size()) std::copy_n(bytes.begin(), uid.size(), uid.begin());
        if (UID_IsNil(uid)) assertThat(false, missing());
        return uid;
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
    // Every imported record looks up its category and class by UID.
    struct UidHash {
        size_t operator()(const CUID& uid) const {
            uint64_t bits = 0;
            std::memcpy(&bits, uid.data(), sizeof bits);
            return std::hash<uint64_t>{}(bits);
        }
    };

    TextKeyedMap<Pointer> _byName;
    std::unordered_map<CUID, Pointer, UidHash> _byUid;
};
