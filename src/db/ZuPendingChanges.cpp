#include "ZuPendingChanges.h"

#include "InternalInconsistencyException.h"
#include "NotificationCenter.h"
#include "ZuBase.h"
#include "ZuSqlite.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
const char* const kLifecycles[] = {ZuCreatedNotification, ZuDeletedNotification, ZuUndeletedNotification};
constexpr uint8_t kDeleted = 2; // its place among the lifecycle names, plus 1

// 1 + the place of `name` among the lifecycle names, or 0.
uint8_t lifecycleOf(std::string_view name) {
    for (uint8_t i = 0; i < std::size(kLifecycles); ++i)
        if (name == kLifecycles[i]) return static_cast<uint8_t>(i + 1);
    return 0;
}

// An entity whose record notifications were held back, and for how many records.
struct HeldEntity {
    uint16_t center;
    size_t records;
};
} // namespace

// A record's changes mostly come one after another, as its setters run and it is saved.
ZuPendingChanges::Record& ZuPendingChanges::recordFor(const void* object, const ZuBase& record) {
    auto& records = _held.records;
    if (_last < records.size() && records[_last].object == object) return records[_last];
    if ((records.size() + 1) * 2 > _slots.size()) growSlots();
    Slot& slot = slotFor(object);
    if (slot.place == 0) {
        Record& held = records.emplace_back();
        held.object = object;
        held.keepAlive = record.weak_from_this().lock();
        slot = {static_cast<uint32_t>(records.size()), static_cast<uint32_t>(hashOf(object))};
    }
    _last = slot.place - 1;
    return records[_last];
}

// Fibonacci hashing: the high bits of the product mix every bit of the address, where its low bits
// would keep the alignment of the records.
uint64_t ZuPendingChanges::hashOf(const void* object) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull;
}

// A record's slot is found by its address, so that the records an import makes one after another,
// which lie one after another in memory, take slots one after another: a table of so many records
// outgrows the caches, and slots strewn over it would cost a miss for each. The hash's bits tell
// apart the records that meet in a slot.
ZuPendingChanges::Slot& ZuPendingChanges::slotFor(const void* object) {
    constexpr int kAlignmentBits = 5;
    size_t mask = _slots.size() - 1;
    uint64_t hash = hashOf(object);
    size_t place = static_cast<size_t>(reinterpret_cast<uintptr_t>(object) >> kAlignmentBits) & mask;
    // The slot's own bits of the hash spare a look at a record that cannot be the one: an import holds
    // every record it made, and a look into so many records is a cache miss.
    auto tag = static_cast<uint32_t>(hash);
    while (_slots[place].place != 0 &&
           (_slots[place].tag != tag || _held.records[_slots[place].place - 1].object != object))
        place = (place + 1) & mask;
    return _slots[place];
}

void ZuPendingChanges::growSlots() {
    _slots.assign(std::max<size_t>(64, _slots.size() * 2), Slot{});
    for (size_t i = 0; i < _held.records.size(); ++i) {
        const void* object = _held.records[i].object;
        slotFor(object) = {static_cast<uint32_t>(i + 1), static_cast<uint32_t>(hashOf(object))};
    }
}

// Each name is held once, with its lifecycle: a bulk change holds the same few names for every record.
uint16_t ZuPendingChanges::intern(std::string_view name) {
    auto& names = _held.names;
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<uint16_t>(found - names.begin());
    assertThat(names.size() < UINT16_MAX, "too many names held back");
    names.emplace_back(name);
    _held.lifecycles.push_back(lifecycleOf(name));
    return static_cast<uint16_t>(names.size() - 1);
}

uint16_t ZuPendingChanges::centerIndex(NotificationCenter& center, const void* classObject) {
    auto& centers = _held.centers;
    auto found = std::find_if(centers.begin(), centers.end(), [&](const Center& held) {
        return held.center == &center && held.classObject == classObject;
    });
    if (found == centers.end()) found = centers.insert(centers.end(), {&center, classObject});
    return static_cast<uint16_t>(found - centers.begin() + 1);
}

void ZuPendingChanges::addPost(Record& record, uint16_t name, bool property) {
    auto& posts = _held.posts;
    for (uint32_t i = record.firstPost; i != kNone; i = posts[i].next)
        if (posts[i].name == name && posts[i].property == property) return;
    auto place = static_cast<uint32_t>(posts.size());
    posts.push_back({kNone, name, property, property ? uint8_t(0) : _held.lifecycles[name]});
    (record.lastPost == kNone ? record.firstPost : posts[record.lastPost].next) = place;
    record.lastPost = place;
}

void ZuPendingChanges::addRecordNotification(NotificationCenter& center, std::string_view name,
                                             const void* object, const void* classObject,
                                             const ZuBase& record) {
    Record& held = recordFor(object, record);
    held.recordCenter = centerIndex(center, classObject);
    uint16_t index = intern(name);
    if (uint8_t lifecycle = _held.lifecycles[index]) {
        if (!held.firstLifecycle) held.firstLifecycle = lifecycle;
        held.lastLifecycle = lifecycle;
    }
    addPost(held, index, false);
}

void ZuPendingChanges::addPropertyChange(NotificationCenter& center, std::string_view property,
                                         const void* object, const ZuBase& record) {
    Record& held = recordFor(object, record);
    held.propertyCenter = centerIndex(center, nullptr);
    addPost(held, intern(property), true);
}

// Observers knew the record before the scope unless its first lifecycle post was "created" or
// "undeleted"; what they know after it follows from its last. Only a change between the two is told,
// and a record that arrives is told of whole, without the changes that made it.
bool ZuPendingChanges::isTold(const Record& record, const Post& post) {
    if (!record.firstLifecycle) return true;
    bool before = record.firstLifecycle == kDeleted;
    bool after = record.lastLifecycle != kDeleted;
    if (post.property || (!before && !after)) return before;
    return !post.lifecycle || (before != after && post.lifecycle == record.firstLifecycle);
}

bool ZuPendingChanges::hasNotifications(const Record& record, const Held& held) {
    for (uint32_t i = record.firstPost; i != kNone; i = held.posts[i].next)
        if (!held.posts[i].property && isTold(record, held.posts[i])) return true;
    return false;
}

void ZuPendingChanges::deliver() {
    Held held = std::exchange(_held, {});
    _slots.clear();
    _last = 0;
    std::vector<HeldEntity> entities;
    auto entityOf = [&](const Record& record) {
        return std::find_if(entities.begin(), entities.end(),
                            [&](const HeldEntity& e) { return e.center == record.recordCenter; });
    };
    for (const auto& record : held.records) {
        if (!hasNotifications(record, held)) continue;
        auto entity = entityOf(record);
        if (entity == entities.end())
            entities.push_back({record.recordCenter, 1});
        else
            ++entity->records;
    }
    for (const auto& record : held.records) {
        auto entity = entityOf(record);
        deliver(record, entity != entities.end() && entity->records == 1, held);
    }
    for (const auto& entity : entities)
        if (entity.records > 1) {
            const Center& center = held.centers[entity.center - 1];
            center.center->post(ZuChangedNotification, center.classObject);
        }
}

void ZuPendingChanges::deliver(const Record& record, bool withNotifications, const Held& held) {
    for (uint32_t i = record.firstPost; i != kNone; i = held.posts[i].next) {
        const Post& post = held.posts[i];
        if (post.property && isTold(record, post))
            held.centers[record.propertyCenter - 1].center->post(held.names[post.name], record.object);
    }
    if (!withNotifications) return;
    for (uint32_t i = record.firstPost; i != kNone; i = held.posts[i].next) {
        const Post& post = held.posts[i];
        if (!post.property && isTold(record, post))
            held.centers[record.recordCenter - 1].center->post(held.names[post.name], record.object);
    }
}
