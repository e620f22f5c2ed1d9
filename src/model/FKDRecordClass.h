#pragma once

#include "FKDRecord.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The class operations of a record class, typed for `R` (the class with its rules). The generated
// part of each record class derives from FKDRecordClass<R> and supplies the description.
template <class R> class FKDRecordClass : public FKDRecord {
public:
    using Pointer = std::shared_ptr<R>;
    using List = std::vector<Pointer>;

    static Pointer createWithStatement(ZuSqliteStatement& statement, bool remember) {
        return cast(FKDRecord::createWithStatement(R::entityDescription(), statement, remember));
    }
    static Pointer create(const Value::Dictionary& initialValues = {}) {
        return cast(FKDRecord::create(R::entityDescription(), initialValues));
    }
    // A record made from initial values outside the new-record set (the default records of a file).
    static Pointer createWithInitialValues(const Value::Dictionary& initialValues) {
        auto record = cast(make());
        record->takeInitialValues(initialValues);
        return record;
    }
    // Creates and saves a record for each dictionary of the property-list array at `path`.
    static void load(const std::string& path) { ZuBase::load<R>(path); }
    static Pointer find(int64_t identifier) {
        return cast(FKDRecord::find(R::entityDescription(), identifier));
    }
    // A detached copy of the row in `database` (the handheld's file), outside every identity map.
    static Pointer find(int64_t identifier, const std::shared_ptr<ZuSqlite>& database) {
        return cast(FKDRecord::find(R::entityDescription(), identifier, database));
    }
    static List findAll() { return all(R::entityDescription().allText); }
    static List findAllWithDeleted() { return all(R::entityDescription().allWithDeletedText); }
    // The records of any SELECT of the class's columns, on the default database or detached from another.
    static List findAll(const std::string& select) { return all(select); }
    static List findAll(const std::shared_ptr<ZuSqlite>& database, const std::string& select) {
        return FKDRecord::castAll<R>(FKDRecord::select(R::entityDescription(), select, database, false));
    }
    // The first row of a finder column (deleted ones left out), detached from `database`.
    static Pointer findFirstBy(int column, const Value& value, const std::shared_ptr<ZuSqlite>& database) {
        auto records = by(R::entityDescription().columns[column].findFirstBy, column, value, database, false);
        return records.empty() ? nullptr : records.front();
    }
    // Every undeleted record in the identity map, from one query; held records stay as they are.
    static void readUnheld() { FKDRecord::readUnheld(R::entityDescription()); }
    static int count() {
        return requireDefaultDatabase()
            ->cachedStatement(R::entityDescription().countText)
            ->executeSingleIntegerResult();
    }
    static const std::vector<std::string>& keys() { return R::entityDescription().keys; }

    static ZuSqlite::ObjectMap& existingObjects() {
        return requireDefaultDatabase()->existingObjectsForEntity(R::kEntityName, R::kEntityName);
    }
    static ZuSqlite::ObjectSet& newObjects() {
        return requireDefaultDatabase()->newObjectsForEntity(R::kEntityName);
    }
    static NotificationCenter& notificationCenter() {
        return requireDefaultDatabase()->notificationCenterForEntity(R::kEntityName);
    }
    static NotificationCenter& propertyCenter() {
        return requireDefaultDatabase()->propertyCenterForEntity(R::kEntityName);
    }
    // nullptr for the class's bulk "changed", whose object is no record.
    static Pointer recordFromNotification(const Notification& notification) {
        if (notification.object == classObject()) return nullptr;
        return cast(FKDRecord::fromNotification(notification));
    }
    // The object of the class's bulk "changed".
    static const void* classObject() { return &R::entityDescription(); }
    static void clearModified() { clearModifiedFromDB(requireDefaultDatabase()); }
    // Deleted rows go, and with them their records in the identity map (SQLite reuses row ids).
    static void purgeDeleted() {
        purgeDeletedFromDB(requireDefaultDatabase());
        existingObjects().eraseIf([](ZuObjectKey, const std::shared_ptr<ZuBase>& record) {
            return std::static_pointer_cast<FKDRecord>(record)->deleted();
        });
    }
    static void purgeDeletedFromDB(const std::shared_ptr<ZuSqlite>& database) {
        run(database, R::entityDescription().purgeDeletedText);
    }
    static void clearModifiedFromDB(const std::shared_ptr<ZuSqlite>& database) {
        run(database, R::entityDescription().clearModifiedText);
    }

    FKDRecordClass() : FKDRecord(R::entityDescription()) {}

protected:
    Pointer self() { return std::static_pointer_cast<R>(shared_from_this()); }
    static std::shared_ptr<FKDRecord> make() { return makeRecord<R>(); }
    static Pointer cast(const std::shared_ptr<FKDRecord>& record) {
        return std::static_pointer_cast<R>(record);
    }
    static List all(const std::string& text) {
        return FKDRecord::castAll<R>(
            FKDRecord::select(R::entityDescription(), text, requireDefaultDatabase(), true));
    }
    static void run(const std::shared_ptr<ZuSqlite>& database, const std::string& text) {
        assertThat(database != nullptr, kNoDefaultDatabase);
        auto statement = database->cachedStatement(text);
        while (statement->step()) {
        }
    }
    static List findAllBy(int column, const Value& value) {
        return by(R::entityDescription().columns[column].findBy, column, value);
    }
    static List findAllWithDeletedBy(int column, const Value& value) {
        return by(R::entityDescription().columns[column].findAllWithDeletedBy, column, value);
    }
    static Pointer findFirstBy(int column, const Value& value) {
        auto records = by(R::entityDescription().columns[column].findFirstBy, column, value);
        return records.empty() ? nullptr : records.front();
    }
    static List by(const std::string& text, int column, const Value& value) {
        return by(text, column, value, requireDefaultDatabase(), true);
    }
    static List by(const std::string& text, int column, const Value& value,
                   const std::shared_ptr<ZuSqlite>& database, bool remember) {
        const auto& info = R::entityDescription().columns[column];
        Value bound = info.column.type == FKDColumnType::Text ? Value(value.stringValue()) : value;
        return FKDRecord::castAll<R>(
            FKDRecord::select(R::entityDescription(), text, column, bound, database, remember));
    }
};

// The three finders of a finder column.
#define FKD_FINDERS(Name, Type, column)                                                                      \
    static List findAllBy##Name(const Type& value) {                                                         \
        return findAllBy(column, Value(value));                                                              \
    }                                                                                                        \
    static List findAllWithDeletedBy##Name(const Type& value) {                                              \
        return findAllWithDeletedBy(column, Value(value));                                                   \
    }                                                                                                        \
    static Pointer findFirstBy##Name(const Type& value) {                                                    \
        return findFirstBy(column, Value(value));                                                            \
    }

// A column list entry's enumerator, its accessors and, for a FINDER, its finders (see FKDColumn.h).
#define FKD_COLUMN_ENUMERATOR(Kind, Name, ...) k##Name,
#define FKD_COLUMN_ACCESSORS(Kind, Name, name, column, Option, ...)                                          \
    FKD_ACCESSORS_##Kind(name, Name, k##Name, __VA_ARGS__)                                                   \
        FKD_FINDERS_##Option(FKD_FINDER_TYPE_##Kind, FKD_FINDER_NAME_##Kind(Name), k##Name)

#define FKD_ACCESSORS_IDENTIFIER(...)
#define FKD_ACCESSORS_RECORD_FLAG(...)
#define FKD_ACCESSORS_INTEGER(name, Name, column, ...) FKD_INTEGER(name, Name, column)
#define FKD_ACCESSORS_FLAG(name, Name, column, ...) FKD_FLAG(name, Name, column)
#define FKD_ACCESSORS_REAL(name, Name, column, ...) FKD_REAL(name, Name, column)
#define FKD_ACCESSORS_DATE(name, Name, column, ...) FKD_DATE(name, Name, column)
#define FKD_ACCESSORS_TEXT(name, Name, column, ...) FKD_TEXT(name, Name, column)
#define FKD_ACCESSORS_DATA(name, Name, column, ...) FKD_DATA(name, Name, column)
#define FKD_ACCESSORS_REFERENCE(name, Name, column, Class) FKD_REFERENCE(name, Name, Class)
#define FKD_ACCESSORS_PARENT_LINK(name, Name, column, Class) FKD_REFERENCE(name, Name, Class)

#define FKD_FINDERS_PLAIN(Type, Name, column)
#define FKD_FINDERS_DESKTOP_ONLY(Type, Name, column)
#define FKD_FINDERS_FINDER(Type, Name, column) FKD_FINDERS(Name, Type, column)
#define FKD_FINDER_TYPE_INTEGER int
#define FKD_FINDER_TYPE_TEXT std::string
#define FKD_FINDER_TYPE_DATA Value::Data
#define FKD_FINDER_TYPE_REFERENCE int64_t
#define FKD_FINDER_TYPE_PARENT_LINK int64_t
#define FKD_FINDER_NAME_INTEGER(Name) Name
#define FKD_FINDER_NAME_TEXT(Name) Name
#define FKD_FINDER_NAME_DATA(Name) Name
// A reference's finders take the referenced row's identifier: findAllByParentId.
#define FKD_FINDER_NAME_REFERENCE(Name) Name##Id
#define FKD_FINDER_NAME_PARENT_LINK(Name) Name##Id

// The reference accessors of a column list entry, defined where the referenced class is complete.
#define FKD_COLUMN_REFERENCE_DEFINITIONS(Owner, Kind, Name, name, column, Option, ...)                       \
    FKD_REFERENCE_DEFINITION_##Kind(Owner, name, Name, k##Name, __VA_ARGS__)
#define FKD_REFERENCE_DEFINITION_IDENTIFIER(...)
#define FKD_REFERENCE_DEFINITION_RECORD_FLAG(...)
#define FKD_REFERENCE_DEFINITION_INTEGER(...)
#define FKD_REFERENCE_DEFINITION_FLAG(...)
#define FKD_REFERENCE_DEFINITION_REAL(...)
#define FKD_REFERENCE_DEFINITION_DATE(...)
#define FKD_REFERENCE_DEFINITION_TEXT(...)
#define FKD_REFERENCE_DEFINITION_DATA(...)
#define FKD_REFERENCE_DEFINITION_REFERENCE(Owner, name, Name, column, Class)                                 \
    FKD_REFERENCE_IMPL(Owner, name, Name, Class, column)
#define FKD_REFERENCE_DEFINITION_PARENT_LINK(Owner, name, Name, column, Class)                               \
    FKD_REFERENCE_IMPL(Owner, name, Name, Class, column)
