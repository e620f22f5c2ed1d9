#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NotificationCenter;
class ZuBase;

// The record notifications and property changes that an open change scope holds back, merged for
// delivery when the outermost scope ends:
// - records are told in the order of their first post; of each, its property changes first, then
//   its record notifications, each name once, in the order it first came;
// - a record created (or undeleted) and deleted again inside the scope is never heard of; one that
//   is deleted and undeleted again is heard of as changed, not as removed and added again; one that
//   arrives (created or undeleted) is heard of as arriving, without its property changes;
// - when the scope posted about several records of one entity, that entity's record notifications
//   become one bulk "changed" whose object is the class, told last, on which observers refresh
//   once. Property changes are still told record by record.
// The records stay alive until they are told of. An import holds every record it made, so a record
// costs a few flat entries here and no allocation of its own.
class ZuPendingChanges {
public:
    // A record notification of `object`; `classObject` is the object of the entity's bulk "changed".
    void addRecordNotification(NotificationCenter& center, std::string_view name, const void* object,
                               const void* classObject, const ZuBase& record);
    void addPropertyChange(NotificationCenter& center, std::string_view property, const void* object,
                           const ZuBase& record);
    // Posts what was held back and forgets it; what observers post meanwhile is not held here.
    void deliver();

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // One name a record posted, chained to the record's next in the order they first came.
    struct Post {
        uint32_t next;
        uint16_t name; // in _names
        bool property;
        uint8_t lifecycle; // as a record's lifecycles are
    };
    // A centre that was posted on, with the object of its bulk "changed" (none for property centres).
    struct Center {
        NotificationCenter* center;
        const void* classObject;
    };
    // What one record posted. Lifecycles are 0 for none or 1 + their place in the lifecycle names.
    struct Record {
        const void* object;
        std::shared_ptr<const ZuBase> keepAlive;
        uint32_t firstPost = kNone;
        uint32_t lastPost = kNone;
        uint16_t propertyCenter = 0; // 1 + its place in _centers; 0 for none
        uint16_t recordCenter = 0;
        uint8_t firstLifecycle = 0;
        uint8_t lastLifecycle = 0;
    };
    // The held-back changes, taken out for one delivery.
    struct Held {
        std::vector<Record> records;
        std::vector<Post> posts;
        std::vector<std::string> names;
        std::vector<uint8_t> lifecycles; // of the names
        std::vector<Center> centers;
    };

    // A place in the table of records by object.
    struct Slot {
        uint32_t place = 0; // 1 + the record's place in the held records; 0 for a free slot
        uint32_t tag = 0;   // the low bits of the object's hash
    };

    Record& recordFor(const void* object, const ZuBase& record);
    static uint64_t hashOf(const void* object);
    Slot& slotFor(const void* object);
    void growSlots();
    // The name's place in the held names.
    uint16_t intern(std::string_view name);
    uint16_t centerIndex(NotificationCenter& center, const void* classObject);
    void addPost(Record& record, uint16_t name, bool property);
    // Whether the post is still told once the record's lifecycle is settled.
    static bool isTold(const Record& record, const Post& post);
    static bool hasNotifications(const Record& record, const Held& held);
    static void deliver(const Record& record, bool withNotifications, const Held& held);

    Held _held;
    // Open addressing by object; a power of two long.
    std::vector<Slot> _slots;
    size_t _last = 0; // the record posted about last
};
