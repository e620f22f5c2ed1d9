#pragma once

#include "FKDEntityDescription.h"
#include "FKDField.h"
#include "FKDNarrowValue.h"
#include "FKDRecordArena.h"
#include "Value.h"
#include "ZuBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FKDTextPool;
class ZuSqlite;
class ZuSqliteStatement;

// The persistence shared by every record class: one field per column of the class's column list,
// the has-one references and the loaded has-many children, all driven by the class's description.
class FKDRecord : public ZuBase {
public:
    // The identifier of a record without a row.
    static constexpr int64_t kNewRecordMarker = INT64_MAX;
    // A write of a record on a connection other than the one it was read from or made for.
    static constexpr const char* kOtherDatabase = "the record belongs to another database";
    using Records = std::vector<std::shared_ptr<FKDRecord>>;

    ~FKDRecord() override;
    const FKDEntityDescription& description() const { return FKDEntityDescription::numbered(_entity); }

    int64_t identifier() const { return _identifier; }
    bool newRecord() const override { return _identifier == kNewRecordMarker; }
    bool hasUnsavedChanges() const { return hasModifiedData(); }
    bool deleted() const { return flagAt(description().deletedColumn); }
    bool modified() const { return flagAt(description().modifiedColumn); }
    void setDeleted(bool value) { setField(description().deletedColumn, FKDField(value)); }
    // Stores the sync flag without announcing it.
    void setModified(bool value);

    void bindToStatement(ZuSqliteStatement& statement) override;
    void saveNew() override;
    void saveExisting() override;
    void deleteRecord() override;
    void undelete();
    void remove() override;
    // Writes the deleted flag alone, without a setter.
    void updateDeletedFlag(bool deleted);

    // A column's current value (references: the referenced identifier); by property name for callers
    // that work on any class (the merge, the exporters).
    Value valueAt(int column) const;
    Value valueForKey(const std::string& property) const;
    std::shared_ptr<FKDRecord> referenceAt(int column) const;
    // The record of a plain reference without taking a share of it; valid while the reference stays.
    const FKDRecord* heldReferenceAt(int column) const {
        return owns(referenceSlot(column)) ? referenceIn(column).owned.get() : nullptr;
    }

    // Calls `visit` with each record in turn. A loop over many records otherwise waits on memory for
    // each record; here the records a few steps ahead are fetched meanwhile: first each record, then
    // its fields and references.
    template <class List, class Visit> static void forEach(List& records, Visit&& visit) {
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < records.size(); ++i) {
            if (i + 2 * kAhead < records.size()) __builtin_prefetch(records[i + 2 * kAhead].get());
            if (i + kAhead < records.size()) records[i + kAhead]->prefetch();
            visit(records[i]);
        }
    }

    // For the merge, which writes rows read from the handheld's file into the desktop's: the row that
    // the next saveExisting writes, a reference by identifier alone (loaded relations stay as they
    // are), and a column's value.
    void setIdentifier(int64_t identifier) { _identifier = identifier; }
    void setReferenceIdentifier(int column, int64_t identifier);
    void setValueAt(int column, const Value& value) { setAt(column, value); }

    // The record behind a record notification; nullptr for the bulk "changed" of a class.
    static std::shared_ptr<FKDRecord> fromNotification(const Notification& notification);
    const void* notificationObject() const { return static_cast<const FKDRecord*>(this); }

    // Generic operations of a class, given its description.
    // `texts`, when given, shares the long texts of the rows of one query.
    static std::shared_ptr<FKDRecord> createWithStatement(const FKDEntityDescription& entity,
                                                          ZuSqliteStatement& statement, bool remember,
                                                          FKDTextPool* texts = nullptr);
    static std::shared_ptr<FKDRecord> create(const FKDEntityDescription& entity,
                                             const Value::Dictionary& initialValues);
    static std::shared_ptr<FKDRecord> find(const FKDEntityDescription& entity, int64_t identifier);
    static std::shared_ptr<FKDRecord> find(const FKDEntityDescription& entity, int64_t identifier,
                                           const std::shared_ptr<ZuSqlite>& database);
    // Binds `value` to the column's parameter of `text`, which runs on `database`.
    static Records select(const FKDEntityDescription& entity, const std::string& text, int column,
                          const Value& value, const std::shared_ptr<ZuSqlite>& database, bool remember);
    static Records select(const FKDEntityDescription& entity, const std::string& text,
                          const std::shared_ptr<ZuSqlite>& database, bool remember);

protected:
    // Only on the values that makeRecord placed.
    explicit FKDRecord(const FKDEntityDescription& entity);
    // A record of class R and its values in one allocation, with the shared count before them.
    template <class R> static std::shared_ptr<R> makeRecord() {
        static_assert(sizeof(R) == sizeof(FKDRecord), "a record class keeps its values in its fields alone");
        return std::allocate_shared<R>(ValuesAllocator<R>());
    }
    // Casts a list of records of one class to that class.
    template <class R> static std::vector<std::shared_ptr<R>> castAll(const Records& records) {
        std::vector<std::shared_ptr<R>> result;
        result.reserve(records.size());
        for (const auto& r : records)
            result.push_back(std::static_pointer_cast<R>(r));
        return result;
    }

    int intAt(int column) const {
        return isNarrow(column) ? narrowAt(column) : static_cast<int>(field(column).intValue());
    }
    bool flagAt(int column) const {
        return isNarrow(column) ? narrowAt(column) != 0 : field(column).boolValue();
    }
    double realAt(int column) const {
        return isNarrow(column) ? narrowAt(column) : field(column).doubleValue();
    }
    // The wide columns' readers answer a narrow one as its field would.
    std::optional<Date> dateAt(int column) const {
        return isNarrow(column) ? std::nullopt : field(column).date();
    }
    std::string textAt(int column) const { return fieldAt(column).stringValue(); }
    bool hasTextAt(int column) const { return !isNarrow(column) && field(column).text().has_value(); }
    Value::Data dataAt(int column) const;
    // The bytes without a copy; empty for none. Valid until the column changes.
    std::span<const uint8_t> bytesAt(int column) const {
        if (isNarrow(column)) return {};
        return field(column).bytes().value_or(std::span<const uint8_t>());
    }
    // Tells the observers of the record's property on its connection; a record read from another
    // file (the handheld's) is no record of the open document, and nobody hears of it.
    void announce(std::string_view property);
    // Stores a new value: announces it, marks the record modified and unsaved (and the account's
    // change flag); an equal value changes nothing.
    void setAt(int column, const Value& value) { setField(column, FKDField(value)); }
    void setField(int column, FKDField value);
    void setIntAt(int column, int value) { setField(column, FKDField(int64_t{value})); }
    void setTextAt(int column, const std::optional<std::string>& value);
    void setDateAt(int column, const std::optional<Date>& value);
    void setDataAt(int column, const std::optional<Value::Data>& value);
    // A plain reference, or a parent link that keeps the parents' loaded children current.
    void setReferenceAt(int column, const std::shared_ptr<FKDRecord>& record);

    void takeInitialValues(const Value::Dictionary& values);
    void takeReference(int column, const Value& identifier);

    // The has-many children: loaded on first use and kept current; `withDeleted` reads anew.
    const Records& loadedChildren();
    Records loadedChildrenWithDeleted();
    // The children of every parent given (all of one class) whose children are not loaded yet, in one
    // query; parents with loaded children keep them as they are.
    static void loadChildrenOf(const Records& parents);
    // The children of every record of the class read from its row whose children are not loaded yet,
    // in one query.
    static void loadUnreadChildren(const FKDEntityDescription& entity);
    // Brings every undeleted row of the class into the identity map in one query; the records held
    // already keep their values, which may not be saved yet.
    static void readUnheld(const FKDEntityDescription& entity);
    void addingChild(const std::shared_ptr<FKDRecord>& child);
    void removingChild(const FKDRecord& child);

private:
    static void readChildren(const FKDEntityDescription& entity, const Records& parents, bool everyUnread);
    // A reference: its record owned (plain references, and every reference of a sync-read record) as
    // the record's bit of the slot says; else a parent link's record held weakly, and a plain
    // reference's identifier as read, as it has no record. A parent link keeps its identifier among
    // the fields, as its record may go.
    union Reference {
        Reference() : identifier(0) {}
        ~Reference() {} // the record ends the member that lives
        std::shared_ptr<FKDRecord> owned;
        std::weak_ptr<FKDRecord> weak;
        int64_t identifier;
    };

    // A row of another file, outside every identity map; `memorise` keeps it for the open read scope.
    static std::shared_ptr<FKDRecord> readDetached(const FKDEntityDescription& entity,
                                                   ZuSqliteStatement& statement, bool memorise,
                                                   FKDTextPool* texts);
    // Each column's index in the statement's rows, found once per statement.
    static const std::vector<int>& columnIndexes(const FKDEntityDescription& entity,
                                                 ZuSqliteStatement& statement);
    void readRow(ZuSqliteStatement& statement, FKDTextPool* texts);
    void dropShortUids();
    // `database` is the default database, for a record that is remembered.
    void resolveReferences(bool remember, const std::shared_ptr<ZuSqlite>& database);
    // find on the default database, given.
    static std::shared_ptr<FKDRecord> findHeldOrRead(const FKDEntityDescription& entity, int64_t identifier,
                                                     const std::shared_ptr<ZuSqlite>& database);
    void updateFromStatement(ZuSqliteStatement& statement);
    // The default database, which must be the record's own connection; a record without one yet (a
    // row of another file, a default record of a new file) takes it here, at its first write or
    // reading of its children.
    std::shared_ptr<ZuSqlite> ownDatabase();
    void remember(ZuSqlite& database);
    void post(const char* name, ZuSqlite& database);
    // Marks the record modified and unsaved, and the account's change flag of the column.
    void markChanged(int column);
    void saveHasOneReferences();
    void saveHasManyReferences();
    std::shared_ptr<FKDRecord> parentAt(int column) const;
    int64_t referencedIdentifier(int column) const;
    void prefetch() const {
        const char* start = reinterpret_cast<const char*>(values());
        size_t size = valuesSize(description());
        for (size_t offset = 0; offset < size; offset += 64)
            __builtin_prefetch(start + offset);
    }

    // The value of a wide column that holds one: the identifier and the references are kept apart, and
    // so are the narrow integers and flags.
    FKDField& field(int column) { return fields()[description().columns[column].fieldSlot]; }
    const FKDField& field(int column) const { return fields()[description().columns[column].fieldSlot]; }
    // Any value column's, a narrow one made a field.
    FKDField fieldAt(int column) const;
    // Stores `value` in its column; a narrow column keeps it as its row will.
    void putField(int column, const FKDField& value);
    bool isNarrow(int column) const { return description().columns[column].narrowOffset >= 0; }
    uint8_t* narrow(int column) const {
        return reinterpret_cast<uint8_t*>(values() + narrowOffset(description())) +
               description().columns[column].narrowOffset;
    }
    int32_t narrowAt(int column) const {
        return FKDNarrowValue::read(description().columns[column].column.type, narrow(column));
    }
    void setNarrowAt(int column, int32_t value) {
        FKDNarrowValue::store(description().columns[column].column.type, narrow(column), value);
    }
    // The values lie right behind the record in its block.
    std::byte* values() const {
        return reinterpret_cast<std::byte*>(const_cast<FKDRecord*>(this)) + sizeof(FKDRecord);
    }
    // The references first, aligned; the narrow values and the fields after them are unaligned bytes.
    // What the register reads of a transaction (its type, kind, status, uid, amount and date) lies in
    // a few cache lines so.
    static size_t aligned(size_t size) { return (size + alignof(Reference) - 1) & ~(alignof(Reference) - 1); }
    static size_t narrowOffset(const FKDEntityDescription& entity) {
        return entity.referenceCount * sizeof(Reference);
    }
    static size_t fieldsOffset(const FKDEntityDescription& entity) {
        return narrowOffset(entity) + entity.initialNarrow.size();
    }
    // A record's block in the arena: its shared count (a table of functions and two counts), the
    // record and its values.
    static size_t blockSize(const FKDEntityDescription& entity) {
        return aligned(2 * sizeof(void*) + sizeof(FKDRecord)) + valuesSize(entity);
    }
    static size_t valuesSize(const FKDEntityDescription& entity) {
        return fieldsOffset(entity) + entity.initialFields.size() * sizeof(FKDField);
    }
    FKDField* fields() const { return reinterpret_cast<FKDField*>(values() + fieldsOffset(description())); }
    Reference* references() const { return reinterpret_cast<Reference*>(values()); }
    int referenceSlot(int column) const { return description().columns[column].referenceSlot; }
    bool owns(int slot) const { return (_owningReferences >> slot & 1) != 0; }
    const Reference& referenceIn(int column) const { return references()[referenceSlot(column)]; }
    void storeReference(int column, std::shared_ptr<FKDRecord> record, bool owning, int64_t identifier);
    void storeIdentifier(int column, int64_t identifier);

    // std::allocate_shared asks it for one block, for the shared count and the record; it makes the
    // block longer by the values of class R, whose place the record's constructor checks against
    // tNextValues.
    template <class T, class R = T> struct ValuesAllocator {
        using value_type = T;
        ValuesAllocator() = default;
        template <class U> explicit ValuesAllocator(const ValuesAllocator<U, R>&) {}
        T* allocate(size_t n) {
            size_t head = aligned(n * sizeof(T));
            auto* block =
                static_cast<std::byte*>(FKDRecordArena::allocate(head + valuesSize(R::entityDescription())));
            tNextValues = block + head;
            return reinterpret_cast<T*>(block);
        }
        void deallocate(T* block, size_t n) {
            FKDRecordArena::deallocate(block, aligned(n * sizeof(T)) + valuesSize(R::entityDescription()));
        }
        template <class U> bool operator==(const ValuesAllocator<U, R>&) const { return true; }
    };
    static inline thread_local std::byte* tNextValues = nullptr;
    void endReference(int column);
    bool isLink(int column) const { return description().columns[column].parentLink; }
    // The identifier a reference column holds while it names no record, as it does when its row is read.
    int64_t identifierAsRead(int column) const {
        return isLink(column) ? field(column).intValue() : referenceIn(column).identifier;
    }
    // Children loaded without any are kept without a list, as most transactions have no splits; the
    // list is made when asked for.
    Records& children();
    void setChildren(Records children);

    // The small members first, where they fill the end of the base.
    uint8_t _owningReferences = 0; // a bit per reference slot
    uint8_t _entity;               // the class's description by number, asked for at nearly every step
    // By number, which no later connection takes, so that a record kept past its connection's close
    // refuses to write instead of keeping the connection open; 0 for none yet.
    uint32_t _connection : 31 = 0;
    uint32_t _childrenLoaded : 1 = false;
    int64_t _identifier = kNewRecordMarker;
    // After the record in its block: the references (one per reference column), the narrow values,
    // then the fields.
    std::unique_ptr<Records> _children;
};

// The typed accessors of the generated record classes.
#define FKD_INTEGER(name, Name, column)                                                                      \
    int name() const {                                                                                       \
        return intAt(column);                                                                                \
    }                                                                                                        \
    void set##Name(int value) {                                                                              \
        setIntAt(column, value);                                                                             \
    }
#define FKD_FLAG(name, Name, column)                                                                         \
    bool name() const {                                                                                      \
        return flagAt(column);                                                                               \
    }                                                                                                        \
    void set##Name(bool value) {                                                                             \
        setField(column, FKDField(value));                                                                   \
    }
#define FKD_REAL(name, Name, column)                                                                         \
    double name() const {                                                                                    \
        return realAt(column);                                                                               \
    }                                                                                                        \
    void set##Name(double value) {                                                                           \
        setField(column, FKDField(value));                                                                   \
    }
#define FKD_DATE(name, Name, column)                                                                         \
    std::optional<Date> name() const {                                                                       \
        return dateAt(column);                                                                               \
    }                                                                                                        \
    void set##Name(const std::optional<Date>& value) {                                                       \
        setDateAt(column, value);                                                                            \
    }
#define FKD_TEXT(name, Name, column)                                                                         \
    std::string name() const {                                                                               \
        return textAt(column);                                                                               \
    }                                                                                                        \
    void set##Name(const std::optional<std::string>& value) {                                                \
        setTextAt(column, value);                                                                            \
    }
#define FKD_DATA(name, Name, column)                                                                         \
    Value::Data name() const {                                                                               \
        return dataAt(column);                                                                               \
    }                                                                                                        \
    std::span<const uint8_t> name##Bytes() const {                                                           \
        return bytesAt(column);                                                                              \
    }                                                                                                        \
    void set##Name(const std::optional<Value::Data>& value) {                                                \
        setDataAt(column, value);                                                                            \
    }
// References need the referenced class complete: declared here, defined with FKD_REFERENCE_IMPL.
#define FKD_REFERENCE(name, Name, Class)                                                                     \
    std::shared_ptr<Class> name() const;                                                                     \
    void set##Name(const std::shared_ptr<Class>& value);
#define FKD_REFERENCE_IMPL(Owner, name, Name, Class, column)                                                 \
    std::shared_ptr<Class> Owner::name() const {                                                             \
        return std::static_pointer_cast<Class>(referenceAt(column));                                         \
    }                                                                                                        \
    void Owner::set##Name(const std::shared_ptr<Class>& value) {                                             \
        setReferenceAt(column, value);                                                                       \
    }
