#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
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
// The records stay alive until they are told of.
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
    // What one record posted.
    struct Record {
        const void* object = nullptr;
        std::shared_ptr<const ZuBase> keepAlive;
        NotificationCenter* propertyCenter = nullptr;
        std::vector<const std::string*> properties;
        NotificationCenter* recordCenter = nullptr;
        const void* classObject = nullptr;
        std::vector<const std::string*> notifications;
        // The first and last of "created", "deleted" and "undeleted" it posted.
        const char* firstLifecycle = nullptr;
        const char* lastLifecycle = nullptr;
    };

    Record& recordFor(const void* object, const ZuBase& record);
    // Each name is held once: a bulk change holds the same few names for every record.
    const std::string* intern(std::string_view name);
    static void settleLifecycle(Record& record);
    static void deliver(const Record& record, bool withNotifications);

    std::vector<Record> _records;
    std::unordered_map<const void*, size_t> _byObject;
    size_t _last = 0; // the record posted about last
    std::set<std::string, std::less<>> _names;
};
