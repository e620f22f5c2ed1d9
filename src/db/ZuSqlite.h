#pragma once

#include "NotificationCenter.h"
#include "ZuCachedStatement.h"
#include "ZuObjectMap.h"
#include "ZuPendingChanges.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZuBase;
class ZuSqliteStatement;
struct sqlite3;

// The identity-map key of a record identifier.
constexpr ZuObjectKey MakeKeyForIdentifier(int64_t identifier) {
    return identifier;
}

// Record notification names, posted on the entity's notification centre of the record's connection.
inline constexpr const char* ZuCreatedNotification = "created";
inline constexpr const char* ZuChangedNotification = "changed";
inline constexpr const char* ZuDeletedNotification = "deleted";
inline constexpr const char* ZuUndeletedNotification = "undeleted";
inline constexpr const char* ZuResetNotification = "reset";

// One open SQLite database file, and per entity the identity map of its live records, the set of
// records made in memory and not yet saved, and private notification centres of record notifications
// and of property changes, which a change scope can hold back.
class ZuSqlite : public std::enable_shared_from_this<ZuSqlite> {
public:
    using ObjectMap = ZuObjectMap;
    using ObjectSet = std::unordered_set<std::shared_ptr<ZuBase>>;

    // Opens the file, creating a missing one (mode 0600); the calling thread owns the connection. A
    // file without write permission opens read-only (see readOnly()), even for root.
    static std::shared_ptr<ZuSqlite> create(const std::string& path);
    // Opens an existing file only: a missing one raises "SQLite Exception" and is not created.
    static std::shared_ptr<ZuSqlite> open(const std::string& path);
    // Opens an existing file read-only and as it is: not even its journal mode is changed, so a look at
    // a file that may not be ours leaves it byte for byte as it was.
    static std::shared_ptr<ZuSqlite> openForReading(const std::string& path);
    ~ZuSqlite();
    ZuSqlite(const ZuSqlite&) = delete;
    ZuSqlite& operator=(const ZuSqlite&) = delete;

    // The process-wide user database and handheld database; the getters check the calling thread.
    static std::shared_ptr<ZuSqlite> defaultDatabase();
    static void setDefaultDatabase(std::shared_ptr<ZuSqlite> database);
    static std::shared_ptr<ZuSqlite> syncDatabase();
    static void setSyncDatabase(std::shared_ptr<ZuSqlite> database);

    // InternalInconsistencyException unless called on the thread that created the connection.
    void checkThread() const;
    // Never another connection's in the process, even once this one is closed: a record names its
    // connection by it. withNumber: the live connection of the number, or nullptr.
    uint32_t number() const { return _number; }
    static std::shared_ptr<ZuSqlite> withNumber(uint32_t number);

    // A freshly prepared statement, finalized when its last holder lets it go.
    std::shared_ptr<ZuSqliteStatement> statement(const std::string& sql);
    // The same, owned by the caller alone.
    std::unique_ptr<ZuSqliteStatement> createStatement(const std::string& sql);
    // A prepared statement of `sql` kept for reuse: reset with its parameters cleared, and back in the
    // cache once the returned handle goes. A statement in use is never handed out a second time.
    ZuCachedStatement cachedStatement(const std::string& sql);
    // The same for a text that never changes while the process runs (a record class's), found by its
    // address: a record's save is spared hashing and comparing its long text.
    ZuCachedStatement cachedStatement(const std::string* lastingSql);
    // For a process about to end: closes the file, and leaves every record of the registries allocated
    // to the end instead of freeing them one by one. The connection does nothing more after it.
    void closeLeavingRecords();
    // Runs `sql` to completion, discarding its rows.
    void execute(const std::string& sql);

    int64_t lastInsertRowId() const;
    const std::string& path() const { return _path; }
    // The file did not exist before this connection opened it.
    bool newDatabase() const { return _new; }
    sqlite3* rawDatabaseHandle() const { return _database; }
    // Lets go of the cached pages that no statement holds: after a read of every row they are the
    // last pages of the scan, which no later query needs in memory.
    void releaseCachedPages();
    // Writes fail with SQLITE_READONLY: the file is not writable.
    bool readOnly() const;

    // The version in schema_info; 0 when that table is missing or empty.
    int schemaVersion();
    void setSchemaVersion(int version);

    // An existing, non-empty file that reads as an SQLite database. Creates nothing.
    static bool isValidDatabase(const std::string& path);

    ObjectMap& existingObjectsForEntity(const std::string& entity) { return _existingObjects[entity]; }
    // The same map asked for by a key that lasts as long as the process and names this entity alone,
    // such as its description: found by comparing addresses, as reading a row asks for the map of its
    // own entity and of each record it references.
    ObjectMap& existingObjectsForEntity(const void* lastingKey, const std::string& entity);
    ObjectSet& newObjectsForEntity(const std::string& entity) {
        return recent(_recentNewObjects, _newObjects, entity);
    }
    NotificationCenter& notificationCenterForEntity(const std::string& entity);
    // Property changes of the entity's records: named after the property, with the record as object.
    NotificationCenter& propertyCenterForEntity(const std::string& entity);

    // Post on the entity's centres at once, or hold the post back while a change scope is open; a
    // centre that nobody observes when the post is made holds nothing back, as nobody would hear it.
    // `classObject` is the object of the entity's bulk "changed". Inside a scope, the property changes
    // of a record without a row are dropped: it is heard of when it arrives.
    void postRecordNotification(const std::string& entity, std::string_view name, const void* object,
                                const void* classObject, const ZuBase& record);
    void postPropertyChange(const std::string& entity, std::string_view property, const void* object,
                            const ZuBase& record);
    // A change scope (ZuChangeScope): they nest, and the outermost end delivers what was held back.
    void beginChanges();
    // InternalInconsistencyException without an open scope.
    void endChanges();
    // Whether the connection of the number has a change scope open, opened on this thread: the
    // changes of its records without a row are heard of by nobody then. Asked by every setter of a
    // record, so without finding the connection.
    static bool holdsChangesBack(uint32_t number);

private:
    ZuSqlite(const std::string& path, int openFlags);
    static std::shared_ptr<ZuSqlite> connect(const std::string& path, int openFlags, bool created);
    static std::shared_ptr<ZuSqlite> numbered(std::shared_ptr<ZuSqlite> database);
    void applyConnectionSettings();

    sqlite3* _database = nullptr;
    std::string _path;
    std::thread::id _thread;
    uint32_t _number = 0;
    // The entities asked for first, found by comparing names instead of hashing them: every record
    // made or saved asks for its entity's sets and centres, which stay where they are in their maps.
    template <class Value> struct Recent {
        std::string entity;
        Value* value;
    };
    template <class Value>
    static Value& recent(std::vector<Recent<Value>>& entries, std::unordered_map<std::string, Value>& all,
                         const std::string& entity) {
        constexpr size_t kRecent = 8;
        for (const Recent<Value>& entry : entries)
            if (entry.entity == entity) return *entry.value;
        Value& value = all[entity];
        if (entries.size() < kRecent) entries.push_back({entity, &value});
        return value;
    }
    std::unordered_map<std::string, ObjectMap> _existingObjects;
    struct KeyedMap {
        const void* key;
        ObjectMap* map;
    };
    std::vector<KeyedMap> _keyedMaps;
    std::unordered_map<std::string, ObjectSet> _newObjects;
    std::vector<Recent<ObjectSet>> _recentNewObjects;
    std::unordered_map<std::string, NotificationCenter> _notificationCenters;
    std::unordered_map<std::string, NotificationCenter> _propertyCenters;
    std::vector<Recent<NotificationCenter>> _recentCenters;
    std::vector<Recent<NotificationCenter>> _recentPropertyCenters;
    ZuPendingChanges _pendingChanges;
    int _changeDepth = 0;
    bool _new = false;
    struct CachedStatement {
        std::unique_ptr<ZuSqliteStatement> statement; // its connection pointer is set only while on loan
        bool inUse;
    };
    // Record statements are long and differ in their columns and their ends; hashing only the length
    // and the last bytes spares hashing the whole text on every use.
    struct SqlHash {
        size_t operator()(const std::string& sql) const;
    };
    std::unordered_map<std::string, CachedStatement, SqlHash> _statementCache;
    std::vector<std::pair<const std::string*, CachedStatement*>> _lastingStatements; // in the cache
    CachedStatement* cacheEntry(const std::string& sql);
    ZuCachedStatement lend(CachedStatement* entry, const std::string& sql);
};
