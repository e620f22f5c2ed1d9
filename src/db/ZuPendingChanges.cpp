#include "ZuPendingChanges.h"

#include "NotificationCenter.h"
#include "ZuBase.h"
#include "ZuSqlite.h"

#include <algorithm>
#include <utility>

namespace {
// The lifecycle name constant that `name` is, or nullptr.
const char* lifecycleName(std::string_view name) {
    for (const char* lifecycle : {ZuCreatedNotification, ZuDeletedNotification, ZuUndeletedNotification})
        if (name == lifecycle) return lifecycle;
    return nullptr;
}

void addOnce(std::vector<std::string>& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

// An entity whose record notifications were held back, and for how many records.
struct HeldEntity {
    NotificationCenter* center;
    const void* classObject;
    size_t records;
};
} // namespace

ZuPendingChanges::Record& ZuPendingChanges::recordFor(const void* object, const ZuBase& record) {
    auto [place, inserted] = _byObject.try_emplace(object, _records.size());
    if (inserted) {
        Record& held = _records.emplace_back();
        held.object = object;
        held.keepAlive = record.weak_from_this().lock();
    }
    return _records[place->second];
}

void ZuPendingChanges::addRecordNotification(NotificationCenter& center, std::string_view name,
                                             const void* object, const void* classObject,
                                             const ZuBase& record) {
    Record& held = recordFor(object, record);
    held.recordCenter = &center;
    held.classObject = classObject;
    if (const char* lifecycle = lifecycleName(name)) {
        if (!held.firstLifecycle) held.firstLifecycle = lifecycle;
        held.lastLifecycle = lifecycle;
    }
    addOnce(held.notifications, name);
}

void ZuPendingChanges::addPropertyChange(NotificationCenter& center, std::string_view property,
                                         const void* object, const ZuBase& record) {
    Record& held = recordFor(object, record);
    held.propertyCenter = &center;
    addOnce(held.properties, property);
}

void ZuPendingChanges::deliver() {
    std::vector<Record> records = std::exchange(_records, {});
    _byObject.clear();
    std::vector<HeldEntity> entities;
    for (auto& record : records) {
        settleLifecycle(record);
        if (record.notifications.empty()) continue;
        auto entity = std::find_if(entities.begin(), entities.end(),
                                   [&](const HeldEntity& e) { return e.center == record.recordCenter; });
        if (entity == entities.end())
            entities.push_back({record.recordCenter, record.classObject, 1});
        else
            ++entity->records;
    }
    for (const auto& record : records) {
        auto entity = std::find_if(entities.begin(), entities.end(),
                                   [&](const HeldEntity& e) { return e.center == record.recordCenter; });
        deliver(record, entity != entities.end() && entity->records == 1);
    }
    for (const auto& entity : entities)
        if (entity.records > 1) entity.center->post(ZuChangedNotification, entity.classObject);
}

// Observers knew the record before the scope unless its first lifecycle post was "created" or
// "undeleted"; what they know after it follows from its last. Only a change between the two is told.
void ZuPendingChanges::settleLifecycle(Record& record) {
    if (!record.firstLifecycle) return;
    bool before = record.firstLifecycle == ZuDeletedNotification;
    bool after = record.lastLifecycle != ZuDeletedNotification;
    if (!before && !after) {
        record.properties.clear();
        record.notifications.clear();
        return;
    }
    std::erase_if(record.notifications, [&](const std::string& name) {
        const char* lifecycle = lifecycleName(name);
        return lifecycle && (before == after || lifecycle != record.firstLifecycle);
    });
}

void ZuPendingChanges::deliver(const Record& record, bool withNotifications) {
    for (const auto& property : record.properties)
        record.propertyCenter->post(property, record.object);
    if (!withNotifications) return;
    for (const auto& name : record.notifications)
        record.recordCenter->post(name, record.object);
}
