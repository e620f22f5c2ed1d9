#pragma once

#include "InternalInconsistencyException.h"
#include "Value.h"
#include "ZuRecordClass.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The base of every record class: the finders that map rows to records, the dispatch of save, and
// whether the record has changes that are not yet written to its row. A record class is a
// ZuRecordClass; the identity map owns its live records.
class ZuBase : public std::enable_shared_from_this<ZuBase> {
public:
    static constexpr const char* kNoDefaultDatabase = "default database not set";

    virtual ~ZuBase();
    ZuBase(const ZuBase&) = delete;
    ZuBase& operator=(const ZuBase&) = delete;

    // The default database; InternalInconsistencyException "default database not set" without one.
    static std::shared_ptr<ZuSqlite> requireDefaultDatabase();

    // The records of the rows of `select` on the default database: one live object per row, in row order.
    template <ZuRecordClass R> static std::vector<std::shared_ptr<R>> findAll(const std::string& select) {
        return requireDefaultDatabase()->cachedStatement(select)->template mapResults<R>();
    }
    // The records of the rows of `select` on `database` (the sync database), kept out of the identity map.
    template <ZuRecordClass R>
    static std::vector<std::shared_ptr<R>> findAll(const std::shared_ptr<ZuSqlite>& database,
                                                   const std::string& select) {
        assertThat(database != nullptr, kNoDefaultDatabase);
        return database->cachedStatement(select)->template mapResultsForSync<R>();
    }

    // Makes, completes (postCreate) and saves one record of R per dictionary of initial values in the
    // property-list array file at `path`, in array order. Asserts, before making any record, that the
    // file holds an array of dictionaries.
    template <ZuRecordClass R>
    requires requires(const Value::Dictionary& values) {
        { R::createWithInitialValues(values) } -> std::same_as<std::shared_ptr<R>>;
    }
    static void load(const std::string& path) {
        for (const Value::Dictionary& values : readInitialValues(path)) {
            std::shared_ptr<R> record = R::createWithInitialValues(values);
            record->postCreate(values);
            record->save();
        }
    }

    // The record class's registries on the default database.
    template <ZuRecordClass R> static ZuSqlite::ObjectMap& existingObjects() {
        return requireDefaultDatabase()->existingObjectsForEntity(R::kEntityName, R::kEntityName);
    }
    template <ZuRecordClass R> static ZuSqlite::ObjectSet& newObjects() {
        return requireDefaultDatabase()->newObjectsForEntity(R::kEntityName);
    }
    template <ZuRecordClass R> static NotificationCenter& notificationCenter() {
        return requireDefaultDatabase()->notificationCenterForEntity(R::kEntityName);
    }

    // Hand-written follow-up of a record made from initial values.
    virtual void postCreate(const Value::Dictionary& /*initialValues*/) {}
    virtual void bindToStatement(ZuSqliteStatement& /*statement*/) {}
    // True while the record has no row; every record class answers it.
    virtual bool newRecord() const;
    virtual void saveNew() {}
    virtual void saveExisting() {}
    // saveNew for a record without a row, else saveExisting. A save of this record already under way
    // further up the call chain (a record saves its references, which may save it back) makes this
    // one return at once.
    void save();
    // Marks the row deleted (`delete` of the record classes; the word is taken in C++).
    virtual void deleteRecord();
    // Deletes the row.
    virtual void remove();
    // Makes the next save write the record.
    void setAsModified() { setHasModifiedData(true); }

protected:
    // A record read from its row: nothing unsaved.
    ZuBase() = default;
    // A record made from initial values: unsaved.
    explicit ZuBase(const Value::Dictionary& /*initialValues*/) { setHasModifiedData(true); }

    bool hasModifiedData() const { return _hasModifiedData; }
    void setHasModifiedData(bool value);

private:
    static std::vector<Value::Dictionary> readInitialValues(const std::string& path);

    // The records in memory, of any database, that have unsaved changes, and those of them whose save
    // is under way. While every unsaved record is being saved, a clean record's save has nothing to
    // write anywhere and need not walk the records it reaches, as each of those is clean or returns at
    // once: saving an account would otherwise visit every transaction and what each refers to, and
    // saving a new transaction the category, class, currency and type it names.
    static inline std::atomic<int64_t> unsavedRecords{0};
    static inline std::atomic<int64_t> unsavedRecordsInSave{0};

    bool _hasModifiedData = false;
    bool _inSave = false;
};
