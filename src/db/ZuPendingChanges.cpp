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

void addOnce(std::vector<const std::string*>& names, const std::string* name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// An entity whose record notifications were held back, and for how many records.
struct HeldEntity {
    NotificationCenter* center;
    const void* classObject;
    size_t records;
};
} // namespace

// A record's changes mostly come one after another, as its setters run and it is saved.
ZuPendingChanges::Record& ZuPendingChanges::recordFor(const void* object, const ZuBase& record) {
    if (_last < _records.size() && _records[_last].object == object) return _records[_last];
    auto [place, inserted] = _byObject.try_emplace(object, _records.size());
    if (inserted) {
        Record& held = _records.emplace_back();
        held.object = object;
        held.keepAlive = record.weak_from_this().lock();
    }
    _last = place->second;
    return _records[_last];
}

const std::string* ZuPendingChanges::intern(std::string_view name) {
    auto found = _names.find(name);
    if (found == _names.end()) found = _names.emplace(name).first;
    return &*found;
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
    addOnce(held.notifications, intern(name));
}

void ZuPendingChanges::addPropertyChange(NotificationCenter& center, std::string_view property,
                                         const void* object, const ZuBase& record) {
    Record& held = recordFor(object, record);
    held.propertyCenter = &center;
    addOnce(held.properties, intern(property));
}

void ZuPendingChanges::deliver() {
    std::vector<Record> records = std::exchange(_records, {});
    auto names = std::exchange(_names, {}); // the records name them until they are told of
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
// "undeleted"; what they know after it follows from its last. Only a change between the two is told,
// and a record that arrives is told of whole, without the changes that made it.
void ZuPendingChanges::settleLifecycle(Record& record) {
    if (!record.firstLifecycle) return;
    bool before = record.firstLifecycle == ZuDeletedNotification;
    bool after = record.lastLifecycle != ZuDeletedNotification;
    if (!before) record.properties.clear();
    if (!before && !after) {
        record.notifications.clear();
        return;
    }
    std::erase_if(record.notifications, [&](const std::string* name) {
        const char* lifecycle = lifecycleName(*name);
        return lifecycle && (before == after || lifecycle != record.firstLifecycle);
    });
}

void ZuPendingChanges::deliver(const Record& record, bool withNotifications) {
    for (const std::string* property : record.properties)
        record.propertyCenter->post(*property, record.object);
    if (!withNotifications) return;
    for (const std::string* name : record.notifications)
        record.recordCenter->post(*name, record.object);
}
