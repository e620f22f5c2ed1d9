#include "ZuSqlite.h"

#include "InternalInconsistencyException.h"
#include "Log.h"
#include "ThrowIfSQLiteError.h"
#include "ZuBase.h"
#include "ZuException.h"
#include "ZuSqliteStatement.h"

#include <algorithm>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
constexpr int kBusyTimeoutMilliseconds = 5000;
// Bounds the cache for callers that pass texts built at run time; the fixed texts of the record
// classes stay well below it.
constexpr size_t kStatementCacheCapacity = 128;

// A process-wide connection, set on the main thread; its getter may be reached from any thread.
class SharedConnection {
public:
    std::shared_ptr<ZuSqlite> get() {
        std::shared_ptr<ZuSqlite> database;
        {
            std::lock_guard lock(_mutex);
            database = _database;
        }
        if (database) database->checkThread();
        return database;
    }
    void set(std::shared_ptr<ZuSqlite> database) {
        {
            std::lock_guard lock(_mutex);
            _database.swap(database);
        }
        // The previous connection, if this was its last holder, closes here, outside the lock.
    }

private:
    std::mutex _mutex;
    std::shared_ptr<ZuSqlite> _database;
};

SharedConnection& defaultConnection() {
    static SharedConnection connection;
    return connection;
}

SharedConnection& syncConnection() {
    static SharedConnection connection;
    return connection;
}

// The live connections by number, for the records that name theirs by it.
class ConnectionNumbers {
public:
    uint32_t add(const std::shared_ptr<ZuSqlite>& database) {
        std::lock_guard lock(_mutex);
        uint32_t number = ++_last;
        assertThat(number != 0, "too many connections");
        _live.emplace(number, database);
        return number;
    }
    void remove(uint32_t number) {
        std::lock_guard lock(_mutex);
        _live.erase(number);
    }
    std::shared_ptr<ZuSqlite> find(uint32_t number) {
        std::lock_guard lock(_mutex);
        auto entry = _live.find(number);
        return entry == _live.end() ? nullptr : entry->second.lock();
    }

private:
    std::mutex _mutex;
    uint32_t _last = 0;
    std::unordered_map<uint32_t, std::weak_ptr<ZuSqlite>> _live;
};

ConnectionNumbers& connectionNumbers() {
    static ConnectionNumbers numbers;
    return numbers;
}

bool isInMemory(const std::string& path) {
    return path.empty() || path.starts_with(":memory:");
}

// Creates the missing file with the database files' mode; false when something is there already.
bool createPrivateFile(const std::string& path) {
    if (isInMemory(path)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A symbolic link to nothing: the file it names is made, as private as every other.
    struct stat entry {};
    if (fd < 0 && errno == EEXIST && ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode) &&
        ::access(path.c_str(), F_OK) != 0)
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// A file nobody may write, by its permission bits or its file system, is opened read-only. Root could
// write it anyway; the bits still say the owner wants it left alone.
bool isWriteProtected(const std::string& path) {
    struct stat status {};
    if (isInMemory(path) || ::stat(path.c_str(), &status) != 0) return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// SQLite counts every allocation under a global mutex for memory statistics nobody here reads; it can be
// switched off only before the library's first use.
void configureLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}
} // namespace

ZuSqlite::ZuSqlite(const std::string& path, int openFlags)
    : _path(path), _thread(std::this_thread::get_id()) {
    configureLibraryOnce();
    // One thread works on a connection, so SQLite's own per-call locking is not needed.
    int resultCode = sqlite3_open_v2(path.c_str(), &_database, openFlags | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        ThrowIfSQLiteError(resultCode, _database);
    } catch (...) {
        sqlite3_close(_database);
        throw;
    }
    sqlite3_busy_timeout(_database, kBusyTimeoutMilliseconds);
}

std::shared_ptr<ZuSqlite> ZuSqlite::create(const std::string& path) {
    bool created = createPrivateFile(path);
    return connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, created);
}

std::shared_ptr<ZuSqlite> ZuSqlite::open(const std::string& path) {
    return connect(path, SQLITE_OPEN_READWRITE, false);
}

std::shared_ptr<ZuSqlite> ZuSqlite::openForReading(const std::string& path) {
    return numbered(std::shared_ptr<ZuSqlite>(new ZuSqlite(path, SQLITE_OPEN_READONLY)));
}

std::shared_ptr<ZuSqlite> ZuSqlite::numbered(std::shared_ptr<ZuSqlite> database) {
    database->_number = connectionNumbers().add(database);
    return database;
}

// A record's change asks for its connection each time; the last number asked for on the thread
// stays right, as no number is given twice.
std::shared_ptr<ZuSqlite> ZuSqlite::withNumber(uint32_t number) {
    if (number == 0) return nullptr;
    thread_local std::pair<uint32_t, std::weak_ptr<ZuSqlite>> last;
    if (last.first != number) last = {number, connectionNumbers().find(number)};
    return last.second.lock();
}

std::shared_ptr<ZuSqlite> ZuSqlite::connect(const std::string& path, int openFlags, bool created) {
    if (isWriteProtected(path)) openFlags = SQLITE_OPEN_READONLY;
    auto database = numbered(std::shared_ptr<ZuSqlite>(new ZuSqlite(path, openFlags)));
    database->_new = created;
    database->applyConnectionSettings();
    return database;
}

void ZuSqlite::applyConnectionSettings() {
    // The handheld shares the file format, which has no WAL. A file that is no database keeps
    // failing at its first statement, where callers expect it.
    try {
        execute("PRAGMA journal_mode=DELETE");
    } catch (const ZuException& error) {
        if (error.resultCode() != SQLITE_NOTADB) throw;
    }
}

ZuSqlite::ObjectMap& ZuSqlite::existingObjectsForEntity(const void* lastingKey, const std::string& entity) {
    for (const KeyedMap& keyed : _keyedMaps)
        if (keyed.key == lastingKey) return *keyed.map;
    ObjectMap& map = _existingObjects[entity];
    _keyedMaps.push_back({lastingKey, &map});
    return map;
}

void ZuSqlite::closeLeavingRecords() {
    _lastingStatements.clear();
    _statementCache.clear();
    if (sqlite3_close(_database) != SQLITE_OK)
        logWarning(fmt::format("closing database '{}' failed: {}", _path, sqlite3_errmsg(_database)));
    _database = nullptr;
    // Reachable to the end, so that a leak checker counts nothing lost.
    static auto* left = new std::vector<std::unordered_map<std::string, ObjectMap>>();
    left->push_back(std::exchange(_existingObjects, {}));
    _keyedMaps.clear();
}

ZuSqlite::~ZuSqlite() {
    connectionNumbers().remove(_number);
    _keyedMaps.clear();
    _existingObjects.clear();
    _recentNewObjects.clear();
    _newObjects.clear();
    _recentCenters.clear();
    _recentPropertyCenters.clear();
    _notificationCenters.clear();
    _propertyCenters.clear();
    _lastingStatements.clear();
    _statementCache.clear();
    if (sqlite3_close(_database) != SQLITE_OK)
        logWarning(fmt::format("closing database '{}' failed: {}", _path, sqlite3_errmsg(_database)));
}

std::shared_ptr<ZuSqlite> ZuSqlite::defaultDatabase() {
    return defaultConnection().get();
}

void ZuSqlite::setDefaultDatabase(std::shared_ptr<ZuSqlite> database) {
    defaultConnection().set(std::move(database));
}

std::shared_ptr<ZuSqlite> ZuSqlite::syncDatabase() {
    return syncConnection().get();
}

void ZuSqlite::setSyncDatabase(std::shared_ptr<ZuSqlite> database) {
    syncConnection().set(std::move(database));
}

void ZuSqlite::checkThread() const {
    assertThat(std::this_thread::get_id() == _thread, "Only the creating thread can access the database");
}

std::shared_ptr<ZuSqliteStatement> ZuSqlite::statement(const std::string& sql) {
    return std::make_shared<ZuSqliteStatement>(shared_from_this(), sql);
}

std::unique_ptr<ZuSqliteStatement> ZuSqlite::createStatement(const std::string& sql) {
    return std::make_unique<ZuSqliteStatement>(shared_from_this(), sql);
}

size_t ZuSqlite::SqlHash::operator()(const std::string& sql) const {
    constexpr size_t kTail = 48;
    std::string_view tail(sql);
    if (tail.size() > kTail) tail.remove_prefix(tail.size() - kTail);
    return std::hash<std::string_view>()(tail) ^ sql.size();
}

ZuCachedStatement ZuSqlite::cachedStatement(const std::string& sql) {
    return lend(cacheEntry(sql), sql);
}

ZuCachedStatement ZuSqlite::cachedStatement(const std::string* lastingSql) {
    for (const auto& [text, entry] : _lastingStatements)
        if (text == lastingSql) return lend(entry, *lastingSql);
    CachedStatement* entry = cacheEntry(*lastingSql);
    if (entry) _lastingStatements.emplace_back(lastingSql, entry);
    return lend(entry, *lastingSql);
}

// The cache's entry of `sql`, made when missing; nullptr once the cache is full.
ZuSqlite::CachedStatement* ZuSqlite::cacheEntry(const std::string& sql) {
    auto it = _statementCache.find(sql);
    if (it == _statementCache.end()) {
        if (_statementCache.size() >= kStatementCacheCapacity) return nullptr;
        it = _statementCache.try_emplace(sql, CachedStatement{createStatement(sql), false}).first;
    }
    return &it->second;
}

ZuCachedStatement ZuSqlite::lend(CachedStatement* entry, const std::string& sql) {
    if (!entry || entry->inUse) return ZuCachedStatement(createStatement(sql));
    entry->inUse = true;
    entry->statement->_database = shared_from_this();
    return ZuCachedStatement(*entry->statement, entry->inUse);
}

void ZuSqlite::execute(const std::string& sql) {
    auto statement = createStatement(sql);
    while (statement->step()) {
    }
}

void ZuSqlite::releaseCachedPages() {
    sqlite3_db_release_memory(_database);
}

bool ZuSqlite::readOnly() const {
    return sqlite3_db_readonly(_database, "main") == 1;
}

int64_t ZuSqlite::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(_database);
}

int ZuSqlite::schemaVersion() {
    auto table = createStatement(
        "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='schema_info' COLLATE NOCASE");
    if (table->executeSingleIntegerResult() == 0) return 0;
    return createStatement("SELECT version FROM schema_info limit 1")->executeSingleIntegerResult();
}

void ZuSqlite::setSchemaVersion(int version) {
    execute("DELETE FROM schema_info");
    auto insert = createStatement("INSERT INTO schema_info (version) VALUES (?1)");
    insert->bindInt(version, 1);
    insert->step();
}

bool ZuSqlite::isValidDatabase(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return false;
    std::shared_ptr<ZuSqlite> database;
    std::unique_ptr<ZuSqliteStatement> tables;
    try {
        database = openForReading(path);
        tables = database->createStatement("select name from sqlite_master where type='table'");
    } catch (const ZuException&) {
        return false;
    }
    while (tables->step()) {
    }
    return true;
}

NotificationCenter& ZuSqlite::notificationCenterForEntity(const std::string& entity) {
    return recent(_recentCenters, _notificationCenters, entity);
}

NotificationCenter& ZuSqlite::propertyCenterForEntity(const std::string& entity) {
    return recent(_recentPropertyCenters, _propertyCenters, entity);
}

void ZuSqlite::postRecordNotification(const std::string& entity, std::string_view name, const void* object,
                                      const void* classObject, const ZuBase& record) {
    NotificationCenter& center = notificationCenterForEntity(entity);
    if (_changeDepth == 0)
        center.post(name, object);
    else if (center.hasObservers())
        _pendingChanges.addRecordNotification(center, name, object, classObject, record);
}

void ZuSqlite::postPropertyChange(const std::string& entity, std::string_view property, const void* object,
                                  const ZuBase& record) {
    // A record without a row is heard of when it arrives ("created"), never by the changes made
    // before: holding those back costs an import most of its time and tells nobody anything. Even
    // finding its centre costs an import's every setter a look-up.
    if (_changeDepth > 0 && record.newRecord()) return;
    NotificationCenter& center = propertyCenterForEntity(entity);
    if (_changeDepth == 0)
        center.post(property, object);
    else if (center.hasObservers())
        _pendingChanges.addPropertyChange(center, property, object, record);
}

namespace {
// The numbers of the connections whose outermost change scope this thread opened.
std::vector<uint32_t>& scopesOfThisThread() {
    thread_local std::vector<uint32_t> numbers;
    return numbers;
}
} // namespace

void ZuSqlite::beginChanges() {
    if (_changeDepth++ == 0) scopesOfThisThread().push_back(_number);
}

void ZuSqlite::endChanges() {
    assertThat(_changeDepth > 0, "endChanges without beginChanges");
    if (--_changeDepth > 0) return;
    std::erase(scopesOfThisThread(), _number);
    _pendingChanges.deliver();
}

bool ZuSqlite::holdsChangesBack(uint32_t number) {
    const auto& numbers = scopesOfThisThread();
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}
