#include "FKDRecord.h"

#include "CUID.h"
#include "FKDRecordArena.h"
#include "FKDSyncReadScope.h"
#include "FKDTextPool.h"
#include "FKDWaitingParents.h"
#include "InternalInconsistencyException.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {
bool isReference(const FKDEntityDescription::ColumnInfo& info) {
    return info.column.type == FKDColumnType::Reference;
}

// Texts and data are bound where they are: the field outlives the statement's step.
void bindField(ZuSqliteStatement& statement, FKDColumnType type, const FKDField& value, int parameter) {
    using Bytes = ZuSqliteStatement::Bytes;
    switch (type) {
    case FKDColumnType::Integer:
        statement.bindInt(static_cast<int>(value.intValue()), parameter);
        break;
    case FKDColumnType::Flag:
        statement.bindBool(value.boolValue(), parameter);
        break;
    case FKDColumnType::Real:
        statement.bindDouble(value.doubleValue(), parameter);
        break;
    case FKDColumnType::Date:
        if (auto d = value.date()) statement.bindDate(*d, parameter);
        break;
    case FKDColumnType::Text:
        if (auto s = value.text()) statement.bindText(*s, parameter, Bytes::InPlace);
        break;
    case FKDColumnType::Blob:
        if (auto d = value.bytes()) statement.bindData(*d, parameter, Bytes::InPlace);
        break;
    case FKDColumnType::Identifier:
    case FKDColumnType::Reference:
        statement.bindInt64(value.intValue(), parameter);
        break;
    }
}

// A null integer or flag binds as 0, as its field's value does.
void bindNarrow(ZuSqliteStatement& statement, FKDColumnType type, const uint8_t* value, int parameter) {
    if (type == FKDColumnType::Flag)
        statement.bindBool(FKDNarrowValue::read(type, value) != 0, parameter);
    else
        statement.bindInt(FKDNarrowValue::read(type, value), parameter);
}

// `texts`, when given, shares the long texts of the query's rows.
FKDField readField(const ZuSqliteStatement& statement, FKDColumnType type, int index, FKDTextPool* texts,
                   int column) {
    switch (type) {
    case FKDColumnType::Integer:
        return FKDField(int64_t{statement.intValue(index)});
    case FKDColumnType::Flag:
        return FKDField(statement.boolValue(index));
    case FKDColumnType::Real:
        return FKDField(statement.doubleValue(index));
    case FKDColumnType::Date: {
        auto d = statement.dateValue(index);
        return d ? FKDField(*d) : FKDField();
    }
    case FKDColumnType::Text: {
        auto s = statement.textView(index);
        if (!s) return FKDField();
        return texts ? texts->field(column, *s) : FKDField::fromText(*s);
    }
    case FKDColumnType::Blob: {
        auto d = statement.bytesView(index);
        return d ? FKDField(*d) : FKDField();
    }
    case FKDColumnType::Identifier:
    case FKDColumnType::Reference:
        return FKDField(statement.int64Value(index));
    }
    return {};
}

// The initial value of a column in the type the column holds.
Value typedValue(FKDColumnType type, const Value& value) {
    switch (type) {
    case FKDColumnType::Integer:
        return static_cast<int>(value.intValue());
    case FKDColumnType::Flag:
        return value.boolValue();
    case FKDColumnType::Real:
        return value.doubleValue();
    case FKDColumnType::Date:
        if (value.date()) return value;
        return Date(value.doubleValue());
    default:
        return value;
    }
}

// The number of rows a table holds at most, from its largest row id, for lists that are to hold them:
// room that is never filled costs address space alone. Row ids far apart (a row written with an
// identifier of its own) are left to grow the lists as they fill.
size_t rowsAtMost(const FKDEntityDescription& entity, ZuSqlite& database) {
    constexpr int64_t kLimit = int64_t{1} << 24;
    auto statement = database.cachedStatement(entity.lastIdentifierText);
    int64_t last = statement->step() ? statement->int64Value(0) : 0;
    return static_cast<size_t>(std::clamp<int64_t>(last, 0, kLimit));
}

ZuColumnKind kindOf(FKDColumnType type) {
    switch (type) {
    case FKDColumnType::Real:
    case FKDColumnType::Date:
        return ZuColumnKind::Real;
    case FKDColumnType::Text:
        return ZuColumnKind::Text;
    case FKDColumnType::Blob:
        return ZuColumnKind::Blob;
    default:
        return ZuColumnKind::Integer;
    }
}

constexpr size_t kLargeTable = 8192; // rows

// A table of many rows is stepped on threads of their own while this one makes the records; each
// column is taken out there as the record's reader reads it here.
void readAheadWhenLarge(const FKDEntityDescription& entity, ZuSqliteStatement& statement, size_t rows) {
    if (rows < kLargeTable) return;
    std::vector<ZuColumnKind> kinds(static_cast<size_t>(statement.columnCount()), ZuColumnKind::Unread);
    const auto& indexes = statement.columnIndexes(&entity, entity.columnNames);
    for (size_t i = 0; i < entity.columns.size(); ++i)
        if (indexes[i] >= 0) kinds[static_cast<size_t>(indexes[i])] = kindOf(entity.columns[i].column.type);
    statement.readAhead(std::move(kinds), entity.rangeText, static_cast<int64_t>(rows));
}

// About how many of a child table's `rows` become records: every one where every parent was unread,
// else the waiting parents' share of them.
size_t childrenToMake(const FKDEntityDescription& parent, ZuSqlite& database, size_t rows, size_t waiting,
                      bool everyUnread) {
    if (everyUnread || rows < kLargeTable) return rows;
    return rows * waiting / std::max<size_t>(rowsAtMost(parent, database), 1);
}

std::shared_ptr<ZuSqlite> requireDatabase(const std::shared_ptr<ZuSqlite>& database) {
    assertThat(database != nullptr, ZuBase::kNoDefaultDatabase);
    return database;
}
} // namespace

FKDRecord::FKDRecord(const FKDEntityDescription& entity) : _entity(entity.number) {
    assertThat(std::exchange(tNextValues, nullptr) == values(), "a record is made by makeRecord");
    // Null until set: a record read takes every field from its row, a new one its class's initial values.
    std::uninitialized_default_construct_n(fields(), entity.initialFields.size());
    FKDNarrowValue::clear(reinterpret_cast<uint8_t*>(values() + narrowOffset(entity)),
                          entity.initialNarrow.size());
    assertThat(entity.referenceCount <= 8, "a record class holds at most 8 references");
    std::uninitialized_default_construct_n(references(), entity.referenceCount);
    for (int column : entity.referenceColumns)
        if (isLink(column)) new (&references()[referenceSlot(column)].weak) std::weak_ptr<FKDRecord>();
}

FKDRecord::~FKDRecord() {
    std::destroy_n(fields(), description().initialFields.size());
    for (int column : description().referenceColumns)
        endReference(column);
}

void FKDRecord::endReference(int column) {
    Reference& reference = references()[referenceSlot(column)];
    if (owns(referenceSlot(column)))
        reference.owned.~shared_ptr();
    else if (isLink(column))
        reference.weak.~weak_ptr();
}

// `record` is taken by value: the reference it replaces may be its last owner. A plain reference is
// never to be held weakly (no chain of plain references leads back to a record): it keeps the
// identifier alone then.
void FKDRecord::storeReference(int column, std::shared_ptr<FKDRecord> record, bool owning,
                               int64_t identifier) {
    int slot = referenceSlot(column);
    endReference(column);
    Reference& reference = references()[slot];
    owning = owning && record;
    if (owning)
        new (&reference.owned) std::shared_ptr<FKDRecord>(std::move(record));
    else if (isLink(column))
        new (&reference.weak) std::weak_ptr<FKDRecord>(record);
    else
        reference.identifier = identifier;
    if (isLink(column)) field(column) = FKDField(identifier);
    _owningReferences =
        static_cast<uint8_t>(owning ? _owningReferences | 1u << slot : _owningReferences & ~(1u << slot));
}

// Only for a record just made, whose reference slots hold no record yet.
void FKDRecord::storeIdentifier(int column, int64_t identifier) {
    if (isLink(column))
        field(column) = FKDField(identifier);
    else
        references()[referenceSlot(column)].identifier = identifier;
}

Value::Data FKDRecord::dataAt(int column) const {
    auto d = bytesAt(column);
    return Value::Data(d.begin(), d.end());
}

FKDField FKDRecord::fieldAt(int column) const {
    if (!isNarrow(column)) return field(column);
    return FKDNarrowValue::field(description().columns[column].column.type, narrow(column));
}

void FKDRecord::putField(int column, const FKDField& value) {
    if (isNarrow(column))
        FKDNarrowValue::store(description().columns[column].column.type, narrow(column), value);
    else
        field(column) = value;
}

Value FKDRecord::valueAt(int column) const {
    const auto& info = description().columns[column];
    if (info.column.type == FKDColumnType::Identifier) return _identifier;
    if (isReference(info)) return referencedIdentifier(column);
    return fieldAt(column).value();
}

// A referenced record's identifier changes when it is saved first, so it is read from the record.
// Every save binds every reference: the record owned is asked without taking a share of it.
int64_t FKDRecord::referencedIdentifier(int column) const {
    const Reference& reference = referenceIn(column);
    if (owns(referenceSlot(column))) return reference.owned->identifier();
    if (isLink(column)) {
        if (auto parent = reference.weak.lock()) return parent->identifier();
    }
    return identifierAsRead(column);
}

Value FKDRecord::valueForKey(const std::string& property) const {
    int column = description().columnForProperty(property);
    return column < 0 ? Value() : valueAt(column);
}

std::shared_ptr<FKDRecord> FKDRecord::referenceAt(int column) const {
    const Reference& reference = referenceIn(column);
    if (owns(referenceSlot(column))) return reference.owned;
    return isLink(column) ? reference.weak.lock() : nullptr;
}

std::shared_ptr<FKDRecord> FKDRecord::fromNotification(const Notification& notification) {
    auto record = static_cast<const FKDRecord*>(notification.object);
    if (!record || notification.object == &record->description()) return nullptr;
    return std::static_pointer_cast<FKDRecord>(const_cast<FKDRecord*>(record)->shared_from_this());
}

void FKDRecord::post(const char* name, ZuSqlite& database) {
    database.postRecordNotification(description().entity, name, notificationObject(), &description(), *this);
}

// Reading

const std::vector<int>& FKDRecord::columnIndexes(const FKDEntityDescription& entity,
                                                 ZuSqliteStatement& statement) {
    return statement.columnIndexes(&entity, entity.columnNames);
}

// Fills a record just made from its row.
void FKDRecord::readRow(ZuSqliteStatement& statement, FKDTextPool* texts) {
    const auto& entity = description();
    const auto& indexes = columnIndexes(entity, statement);
    for (size_t i = 0; i < entity.columns.size(); ++i) {
        const auto& info = entity.columns[i];
        int index = indexes[i];
        if (info.column.type == FKDColumnType::Identifier)
            _identifier = statement.int64Value(index);
        else if (isReference(info))
            storeIdentifier(static_cast<int>(i), statement.int64Value(index));
        else if (info.narrowOffset >= 0)
            setNarrowAt(static_cast<int>(i), info.column.type == FKDColumnType::Flag
                                                 ? statement.boolValue(index)
                                                 : statement.intValue(index));
        else
            field(static_cast<int>(i)) =
                readField(statement, info.column.type, index, texts, static_cast<int>(i));
    }
}

// A reference is resolved once the record is in the identity map, so that a chain of references
// leading back to this row finds this object.
void FKDRecord::resolveReferences(bool remember, const std::shared_ptr<ZuSqlite>& database) {
    const auto& entity = description();
    auto sync = remember ? nullptr : ZuSqlite::syncDatabase();
    for (int i : entity.referenceColumns) {
        const auto& info = entity.columns[i];
        int64_t identifier = identifierAsRead(i);
        if (identifier == 0) continue;
        const auto& referenced = info.column.referenced();
        auto record = remember ? findHeldOrRead(referenced, identifier, database)
                               : (sync ? find(referenced, identifier, sync) : nullptr);
        // A link back to a detached record still being read would make an ownership cycle.
        auto* entry = remember ? nullptr : FKDSyncReadScope::lookup(referenced, identifier);
        bool cyclic = entry && entry->building;
        storeReference(i, record, (!remember || !info.parentLink) && !cyclic, identifier);
    }
}

// A handheld's UID shorter than 8 bytes is no UID.
void FKDRecord::dropShortUids() {
    const auto& entity = description();
    for (size_t i = 0; i < entity.columns.size(); ++i) {
        const auto& info = entity.columns[i];
        bool isUid =
            info.column.type == FKDColumnType::Blob && std::string_view(info.column.name).ends_with("uid");
        if (!isUid) continue;
        if (auto d = field(static_cast<int>(i)).bytes(); d && d->size() < 8)
            field(static_cast<int>(i)) = FKDField();
    }
}

std::shared_ptr<FKDRecord> FKDRecord::readDetached(const FKDEntityDescription& entity,
                                                   ZuSqliteStatement& statement, bool memorise,
                                                   FKDTextPool* texts) {
    FKDSyncReadScope scope;
    auto record = entity.make();
    record->readRow(statement, texts);
    record->dropShortUids();
    FKDSyncReadScope::Entry* entry =
        memorise ? &FKDSyncReadScope::insert(entity, record->_identifier, record) : nullptr;
    record->resolveReferences(false, nullptr);
    if (entry) entry->building = false;
    record->setHasModifiedData(false);
    return record;
}

void FKDRecord::updateFromStatement(ZuSqliteStatement& statement) {
    const auto& entity = description();
    const auto& indexes = columnIndexes(entity, statement);
    for (size_t i = 0; i < entity.columns.size(); ++i) {
        const auto& info = entity.columns[i];
        if (info.column.type == FKDColumnType::Identifier || isReference(info)) continue;
        if (static_cast<int>(i) == entity.modifiedColumn) continue;
        setField(static_cast<int>(i), readField(statement, info.column.type, indexes[i], nullptr, 0));
    }
    setModified(statement.boolValue(indexes[entity.modifiedColumn]));
    setHasModifiedData(false);
}

std::shared_ptr<FKDRecord> FKDRecord::createWithStatement(const FKDEntityDescription& entity,
                                                          ZuSqliteStatement& statement, bool remember,
                                                          FKDTextPool* texts) {
    if (!remember) return readDetached(entity, statement, false, texts);
    int64_t identifier = statement.int64Value(columnIndexes(entity, statement)[entity.identifierColumn]);
    auto database = requireDefaultDatabase();
    auto& existing = database->existingObjectsForEntity(&entity, entity.entity);
    if (const auto& held = existing.find(MakeKeyForIdentifier(identifier))) {
        auto record = std::static_pointer_cast<FKDRecord>(held);
        assertThat(!record->newRecord(), "existing objects must not be new records.");
        record->updateFromStatement(statement);
        return record;
    }
    auto record = entity.make();
    record->_connection = database->number();
    record->readRow(statement, texts);
    existing.insert(MakeKeyForIdentifier(identifier), record);
    if (!entity.hasMany.empty()) existing.addUnloadedParent(MakeKeyForIdentifier(identifier));
    record->resolveReferences(true, database);
    record->setHasModifiedData(false);
    return record;
}

FKDRecord::Records FKDRecord::select(const FKDEntityDescription& entity, const std::string& text,
                                     const std::shared_ptr<ZuSqlite>& database, bool remember) {
    return select(entity, text, -1, Value(), database, remember);
}

FKDRecord::Records FKDRecord::select(const FKDEntityDescription& entity, const std::string& text, int column,
                                     const Value& value, const std::shared_ptr<ZuSqlite>& database,
                                     bool remember) {
    FKDField key(value); // bound in place, so it outlives the statement
    auto statement = requireDatabase(database)->cachedStatement(text);
    if (column >= 0) {
        const auto& info = entity.columns[column];
        bindField(*statement, info.column.type, key, info.parameter);
    }
    Records records;
    FKDTextPool texts;
    while (statement->step())
        records.push_back(createWithStatement(entity, *statement, remember, &texts));
    return records;
}

std::shared_ptr<FKDRecord> FKDRecord::find(const FKDEntityDescription& entity, int64_t identifier) {
    return findHeldOrRead(entity, identifier, requireDefaultDatabase());
}

std::shared_ptr<FKDRecord> FKDRecord::findHeldOrRead(const FKDEntityDescription& entity, int64_t identifier,
                                                     const std::shared_ptr<ZuSqlite>& database) {
    auto& existing = database->existingObjectsForEntity(&entity, entity.entity);
    if (const auto& held = existing.find(MakeKeyForIdentifier(identifier)))
        return std::static_pointer_cast<FKDRecord>(held);
    auto records = select(entity, entity.findText, entity.identifierColumn, identifier, database, true);
    return records.empty() ? nullptr : records.front();
}

std::shared_ptr<FKDRecord> FKDRecord::find(const FKDEntityDescription& entity, int64_t identifier,
                                           const std::shared_ptr<ZuSqlite>& database) {
    FKDSyncReadScope scope;
    if (auto* entry = FKDSyncReadScope::lookup(entity, identifier)) return entry->record;
    auto statement = requireDatabase(database)->cachedStatement(entity.syncFindText);
    statement->bindInt64(identifier, entity.syncIdentifierParameter);
    if (!statement->step()) return nullptr;
    return readDetached(entity, *statement, true, nullptr);
}

// Creating

std::shared_ptr<FKDRecord> FKDRecord::create(const FKDEntityDescription& entity,
                                             const Value::Dictionary& initialValues) {
    auto database = requireDefaultDatabase();
    auto record = entity.make();
    record->_connection = database->number();
    // In place of the null fields made with the record, which hold nothing to let go.
    std::uninitialized_copy(entity.initialFields.begin(), entity.initialFields.end(), record->fields());
    std::copy(entity.initialNarrow.begin(), entity.initialNarrow.end(),
              reinterpret_cast<uint8_t*>(record->values() + narrowOffset(entity)));
    record->takeInitialValues(initialValues);
    database->newObjectsForEntity(entity.entity).insert(record);
    record->postCreate(initialValues);
    return record;
}

void FKDRecord::takeInitialValues(const Value::Dictionary& values) {
    const auto& entity = description();
    auto uid = values.find("uid");
    if (entity.uidColumn >= 0 && (uid == values.end() || uid->second.isNull())) {
        CUID fresh;
        UID_Create(fresh);
        field(entity.uidColumn) = FKDField(std::span<const uint8_t>(fresh));
    }
    for (const auto& [key, value] : values) {
        if (value.isNull()) continue;
        if (key == "identifier") {
            _identifier = value.intValue();
            continue;
        }
        int column = entity.columnForProperty(key);
        if (column < 0 && key.ends_with("Id"))
            takeReference(entity.columnForProperty(key.substr(0, key.size() - 2)), value);
        if (column < 0) continue;
        const auto& info = entity.columns[column];
        if (isReference(info)) continue;
        putField(column, FKDField(typedValue(info.column.type, value)));
        if (info.changeFlag >= 0 && !values.count(entity.columns[info.changeFlag].property))
            putField(info.changeFlag, FKDField(true));
    }
    setHasModifiedData(true);
}

void FKDRecord::takeReference(int column, const Value& identifier) {
    if (column < 0 || !isReference(description().columns[column])) return;
    const auto& info = description().columns[column];
    auto record = find(info.column.referenced(), identifier.intValue());
    storeReference(column, record, !info.parentLink, identifier.intValue());
}

// Changing

void FKDRecord::announce(std::string_view property) {
    // Inside a change scope, a record without a row is heard of when it arrives, not by the changes
    // that make it: an import sets every field of every record it makes.
    if (newRecord() && ZuSqlite::holdsChangesBack(_connection)) return;
    // A row of another file, not yet written here, and a record of a closed file reach nobody.
    if (auto database = ZuSqlite::withNumber(_connection))
        database->postPropertyChange(description().entity, property, notificationObject(), *this);
}

void FKDRecord::setField(int column, FKDField value) {
    if (isNarrow(column)) {
        auto type = description().columns[column].column.type;
        uint8_t stored[8];
        FKDNarrowValue::store(type, stored, value);
        if (FKDNarrowValue::equal(type, stored, narrow(column))) return;
        std::memcpy(narrow(column), stored, FKDNarrowValue::size(type));
    } else {
        if (field(column) == value) return;
        field(column) = std::move(value);
    }
    markChanged(column);
    announce(description().columns[column].property);
}

void FKDRecord::markChanged(int column) {
    const auto& entity = description();
    putField(entity.modifiedColumn, FKDField(true));
    if (int flag = entity.columns[column].changeFlag; flag >= 0) putField(flag, FKDField(true));
    setHasModifiedData(true);
}

void FKDRecord::setTextAt(int column, const std::optional<std::string>& value) {
    setField(column, value ? FKDField(*value) : FKDField());
}

void FKDRecord::setDateAt(int column, const std::optional<Date>& value) {
    setField(column, value ? FKDField(*value) : FKDField());
}

void FKDRecord::setDataAt(int column, const std::optional<Value::Data>& value) {
    setField(column, value ? FKDField(*value) : FKDField());
}

void FKDRecord::setModified(bool value) {
    int column = description().modifiedColumn;
    if (flagAt(column) == value) return;
    putField(column, FKDField(value));
    setHasModifiedData(true);
}

// A parent, held weakly, is locked to be looked at; a plain reference is compared where it lies, as a
// share taken of its record would cost each setter of an import two atomic counts.
void FKDRecord::setReferenceAt(int column, const std::shared_ptr<FKDRecord>& record) {
    const auto& info = description().columns[column];
    auto parent = info.parentLink ? referenceAt(column) : nullptr;
    const FKDRecord* current =
        info.parentLink ? parent.get()
                        : (owns(referenceSlot(column)) ? referenceIn(column).owned.get() : nullptr);
    if (current == record.get()) return;
    if (parent) parent->removingChild(*this);
    storeReference(column, record, !info.parentLink, record ? record->identifier() : 0);
    if (info.parentLink && record)
        record->addingChild(std::static_pointer_cast<FKDRecord>(shared_from_this()));
    markChanged(column);
    announce(description().columns[column].property);
}

void FKDRecord::setReferenceIdentifier(int column, int64_t identifier) {
    storeReference(column, nullptr, false, identifier);
    putField(description().modifiedColumn, FKDField(true));
    setHasModifiedData(true);
}

// Relations

const FKDRecord::Records& FKDRecord::loadedChildren() {
    // A record without a row has no children in the file yet.
    if (!_childrenLoaded && newRecord()) _childrenLoaded = true;
    if (!_childrenLoaded) {
        ownDatabase();
        readChildren(description(), {std::static_pointer_cast<FKDRecord>(shared_from_this())}, true);
    }
    // Asking makes no list: most transactions never get a split.
    static const Records kNone;
    return _children ? *_children : kNone;
}

FKDRecord::Records& FKDRecord::children() {
    if (!_children) _children = std::make_unique<Records>();
    return *_children;
}

void FKDRecord::setChildren(Records children) {
    _childrenLoaded = true;
    _children = children.empty() ? nullptr : std::make_unique<Records>(std::move(children));
}

FKDRecord::Records FKDRecord::loadedChildrenWithDeleted() {
    const auto& relation = description().hasMany.at(0);
    const auto& child = relation.child();
    int link = child.columnNamed(relation.linkColumn);
    return select(child, child.columns[link].findAllWithDeletedBy, link, _identifier, ownDatabase(), true);
}

void FKDRecord::loadChildrenOf(const Records& parents) {
    if (!parents.empty()) readChildren(parents.front()->description(), parents, false);
}

void FKDRecord::loadUnreadChildren(const FKDEntityDescription& entity) {
    readChildren(entity, {}, true);
}

// Every undeleted child row is stepped through once, for the parents given and, with `everyUnread`,
// for every other parent of the class read from its row whose children are not read yet, so that one
// query serves a caller that asks record by record. A caller that names its parents gets theirs only:
// the whole file's children would cost a register shown for one account several times its own. The
// rows come by identifier, the order of loadedChildren. Parents with loaded children keep them as they
// are. A child already held is refreshed from its row only for the parents given: the others did not
// ask, and it may hold changes not saved yet.
void FKDRecord::readChildren(const FKDEntityDescription& entity, const Records& parents, bool everyUnread) {
    // The parents stay alive meanwhile: those given are held by the caller, the unread ones by the
    // identity map, which reading rows only adds to.
    auto database = requireDefaultDatabase();
    auto& existing = database->existingObjectsForEntity(&entity, entity.entity);
    auto unread = everyUnread ? existing.takeUnloadedParents() : std::vector<ZuObjectKey>();
    FKDWaitingParents waiting;
    waiting.reserve(parents.size() + unread.size());
    for (const auto& parent : parents)
        if (!parent->_childrenLoaded && !parent->newRecord())
            waiting.add(parent->_identifier, parent.get(), true);
    for (ZuObjectKey key : unread) {
        // The record that holds the key now: a removed record may have left its row id to another,
        // which waits for its children too when it was read from its row, and has none when inserted.
        // It is held under its identifier and not touched until its children are filled in: a large
        // file's open would wait on memory for each parent once more. One whose children were read
        // meanwhile keeps them.
        if (auto* parent = static_cast<FKDRecord*>(existing.find(key).get())) waiting.add(key, parent, false);
    }
    if (waiting.empty()) return;
    // A parent given before one that was unread stands for its identifier.
    waiting.index();
    const auto& relation = entity.hasMany.at(0);
    const auto& child = relation.child();
    auto& heldChildren = database->existingObjectsForEntity(&child, child.entity);
    // One parent's rows are picked out by SQLite's own scan, which takes no value out of the other
    // parents' rows: an account's register in a file of ten accounts stepped ten times its rows.
    bool oneParent = waiting.parents().size() == 1;
    size_t rows = oneParent ? 0 : rowsAtMost(child, *database);
    const auto& linkInfo = child.columns[child.columnNamed(relation.linkColumn)];
    auto statement = database->cachedStatement(oneParent ? linkInfo.findBy : child.allText);
    if (oneParent) statement->bindInt64(waiting.parents().front().identifier, linkInfo.parameter);
    heldChildren.reserve(rows + 1);
    readAheadWhenLarge(child, *statement, rows);
    // Where many rows become records, as when a file opens or the splits of a large account are read,
    // their pages are filled on a thread of their own. They are filled once the first step has started
    // the threads that read ahead: filling holds the process's memory map for reading, and what those
    // threads map first would wait behind it.
    size_t making = childrenToMake(entity, *database, rows, waiting.parents().size(), everyUnread);
    std::jthread filling;
    bool first = true;
    int link = statement->selectIndexForProperty(relation.linkColumn);
    int identifier = statement->selectIndexForProperty("identifier");
    std::vector<std::pair<FKDWaitingParents::Parent*, std::shared_ptr<FKDRecord>>> found; // in row order
    found.reserve(rows);
    FKDTextPool texts;
    while (statement->step()) {
        if (std::exchange(first, false) && making >= kLargeTable)
            filling = FKDRecordArena::fillPagesAhead(making * blockSize(child));
        auto* entry = waiting.find(statement->int64Value(link));
        if (!entry) continue;
        ++entry->children;
        const auto* held = entry->asked
                               ? nullptr
                               : &heldChildren.find(MakeKeyForIdentifier(statement->int64Value(identifier)));
        found.emplace_back(entry, held && *held ? std::static_pointer_cast<FKDRecord>(*held)
                                                : createWithStatement(child, *statement, true, &texts));
    }
    for (auto& entry : waiting.parents())
        if (!entry.record->_childrenLoaded) {
            entry.record->_childrenLoaded = true;
            entry.fills = true;
            if (entry.children > 0) entry.record->children().reserve(entry.children);
        }
    for (auto& [entry, record] : found)
        if (entry->fills) entry->record->children().push_back(std::move(record));
}

void FKDRecord::readUnheld(const FKDEntityDescription& entity) {
    auto database = requireDefaultDatabase();
    auto& existing = database->existingObjectsForEntity(&entity, entity.entity);
    auto statement = database->cachedStatement(entity.allText);
    int identifier = statement->selectIndexForProperty("identifier");
    FKDTextPool texts;
    while (statement->step())
        if (!existing.contains(MakeKeyForIdentifier(statement->int64Value(identifier))))
            createWithStatement(entity, *statement, true, &texts);
}

// A record without a row is among the children only while its reference names this parent, and it
// is added only when the reference changes to it: no search, which would make adding n children
// quadratic.
void FKDRecord::addingChild(const std::shared_ptr<FKDRecord>& child) {
    loadedChildren();
    auto& list = children();
    if (child->newRecord() || std::find(list.begin(), list.end(), child) == list.end()) list.push_back(child);
}

void FKDRecord::removingChild(const FKDRecord& child) {
    if (!_children) return;
    std::erase_if(*_children, [&](const auto& c) { return c.get() == &child; });
}

std::shared_ptr<FKDRecord> FKDRecord::parentAt(int column) const {
    return isLink(column) ? referenceAt(column) : nullptr;
}

// Saving

void FKDRecord::bindToStatement(ZuSqliteStatement& statement) {
    const auto& entity = description();
    for (size_t i = 0; i < entity.columns.size(); ++i) {
        const auto& info = entity.columns[i];
        if (info.column.type == FKDColumnType::Identifier)
            statement.bindInt64(_identifier, info.parameter);
        else if (isReference(info))
            statement.bindInt64(referencedIdentifier(static_cast<int>(i)), info.parameter);
        else if (info.narrowOffset >= 0)
            bindNarrow(statement, info.column.type, narrow(static_cast<int>(i)), info.parameter);
        else
            bindField(statement, info.column.type, field(static_cast<int>(i)), info.parameter);
    }
}

// A plain reference without its record has nothing to save. The record held is saved where it is
// held: a save changes no reference of the record that reaches it, and most return at once.
void FKDRecord::saveHasOneReferences() {
    for (int column : description().referenceColumns) {
        int slot = referenceSlot(column);
        if (!isLink(column) && owns(slot)) references()[slot].owned->save();
    }
}

void FKDRecord::saveHasManyReferences() {
    if (!_children) return;
    Records children = *_children;
    for (const auto& child : children)
        child->save();
}

std::shared_ptr<ZuSqlite> FKDRecord::ownDatabase() {
    auto database = requireDefaultDatabase();
    if (_connection == 0) _connection = database->number();
    assertThat(_connection == database->number(), kOtherDatabase);
    return database;
}

void FKDRecord::remember(ZuSqlite& database) {
    auto self = std::static_pointer_cast<FKDRecord>(shared_from_this());
    auto& fresh = database.newObjectsForEntity(description().entity);
    if (!fresh.empty()) fresh.erase(self);
    database.existingObjectsForEntity(&description(), description().entity)
        .insert(MakeKeyForIdentifier(_identifier), std::move(self));
}

void FKDRecord::saveNew() {
    auto database = ownDatabase();
    saveHasOneReferences();
    const auto& entity = description();
    {
        auto statement = database->cachedStatement(&entity.insertText);
        bindToStatement(*statement);
        statement->step();
    }
    _identifier = database->lastInsertRowId();
    // A row just inserted has no children in the file: only those added in memory, so none are read
    // back (a table scan each, for every new category of an import that adds its children).
    if (!entity.hasMany.empty()) _childrenLoaded = true;
    remember(*database);
    saveHasManyReferences();
    post(ZuCreatedNotification, *database);
    post(ZuChangedNotification, *database);
    setHasModifiedData(false);
}

// A record created with an identifier is written with REPLACE; it enters the identity map on that
// first write.
void FKDRecord::saveExisting() {
    auto database = ownDatabase();
    saveHasOneReferences();
    if (hasModifiedData()) {
        const auto& entity = description();
        {
            auto statement = database->cachedStatement(&entity.replaceText);
            bindToStatement(*statement);
            statement->step();
        }
        remember(*database);
        post(ZuChangedNotification, *database);
        setHasModifiedData(false);
    }
    saveHasManyReferences();
}

void FKDRecord::updateDeletedFlag(bool deleted) {
    const auto& entity = description();
    auto statement = ownDatabase()->cachedStatement(entity.deletedFlagText);
    putField(entity.deletedColumn, FKDField(deleted));
    statement->bindBool(deleted, entity.columns[entity.deletedColumn].parameter);
    statement->bindInt64(_identifier, entity.columns[entity.identifierColumn].parameter);
    statement->step();
}

void FKDRecord::deleteRecord() {
    assertThat(!deleted(), "deleting an already-deleted object");
    ownDatabase();
    const auto& entity = description();
    for (size_t i = 0; i < entity.columns.size(); ++i)
        if (auto parent = parentAt(static_cast<int>(i))) parent->removingChild(*this);
    updateDeletedFlag(true);
    if (_children) {
        Records children = *_children;
        for (const auto& child : children)
            if (!child->deleted()) child->deleteRecord();
    }
    auto database = requireDefaultDatabase();
    post(ZuDeletedNotification, *database);
    post(ZuChangedNotification, *database);
}

void FKDRecord::undelete() {
    assertThat(deleted(), "undeleting an object that isn't deleted");
    ownDatabase();
    const auto& entity = description();
    auto self = std::static_pointer_cast<FKDRecord>(shared_from_this());
    for (size_t i = 0; i < entity.columns.size(); ++i)
        if (auto parent = parentAt(static_cast<int>(i))) parent->addingChild(self);
    updateDeletedFlag(false);
    auto database = requireDefaultDatabase();
    post(ZuUndeletedNotification, *database);
    post(ZuChangedNotification, *database);
    if (_childrenLoaded) {
        Records withDeleted = loadedChildrenWithDeleted();
        setChildren(withDeleted);
        for (const auto& child : withDeleted)
            child->save();
    }
}

// SQLite reuses the row ids of deleted rows, so a removed record leaves the identity map at once.
void FKDRecord::remove() {
    if (newRecord()) return;
    auto database = ownDatabase();
    if (_children) {
        Records children = *_children;
        for (const auto& child : children)
            child->remove();
    }
    const auto& entity = description();
    {
        auto statement = database->cachedStatement(entity.removeText);
        statement->bindInt64(_identifier, entity.columns[entity.identifierColumn].parameter);
        statement->step();
    }
    database->existingObjectsForEntity(&entity, entity.entity).erase(MakeKeyForIdentifier(_identifier));
}
