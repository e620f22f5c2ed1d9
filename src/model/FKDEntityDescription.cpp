/*
 * Turns a record class's column list into what the generic record code needs: column indexes,
 * property names, slots for values and the SQL texts. The constructor does it all in a fixed
 * order: first the name index, then parameter numbers, then property names, then the texts, which
 * contain the parameter numbers. Last it lays out the initial values of a record. Each description
 * also takes a number and enters its own address in a table under that number, so it must stay
 * where it was built.
 */
#include "FKDEntityDescription.h"

#include "FKDNarrowValue.h"
#include "InternalInconsistencyException.h"

#include <fmt/format.h>

namespace {
// Drops each underscore and raises the letter after it: "well_known_uid" becomes "wellKnownUid".
std::string camelCase(const std::string& name) {
    std::string result;
    bool upper = false;
    for (char c : name) {
        if (c == '_') {
            upper = true;
        } else {
            result += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return result;
}

// Applied to reference columns alone, so "parent_id" gives the property "parent" while a plain
// "currency_id" stays "currencyId".
std::string withoutIdSuffix(const std::string& name) {
    return name.ends_with("_id") ? name.substr(0, name.size() - 3) : name;
}

FKDField initialField(FKDColumnType type) {
    switch (type) {
    case FKDColumnType::Integer:
        return FKDField(int64_t{0});
    case FKDColumnType::Flag:
        return FKDField(false);
    case FKDColumnType::Real:
        return FKDField(0.0);
    default:
        // Dates, texts and blobs start as a default-constructed field rather than a zero.
        return {};
    }
}
} // namespace

FKDEntityDescription::FKDEntityDescription(std::string entity_, std::string table_, std::string plural_,
                                           std::vector<FKDColumn> columnList,
                                           std::shared_ptr<FKDRecord> (*make_)(),
                                           std::vector<HasMany> hasMany_)
    : entity(std::move(entity_)), table(std::move(table_)), plural(std::move(plural_)),
      hasMany(std::move(hasMany_)), make(make_) {
    size_t taken = nextNumber++;
    // Checked before the number is narrowed to 8 bits and used as an index into byNumber.
    assertThat(taken < kMostClasses, "too many record classes");
    number = static_cast<uint8_t>(taken);
    byNumber[number] = this;
    for (const auto& c : columnList) {
        ColumnInfo info{};
        info.column = c;
        columns.push_back(std::move(info));
        columnNames.push_back(c.name);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string name = columns[i].column.name;
        _byName[name] = static_cast<int>(i);
        if (name == "identifier") identifierColumn = static_cast<int>(i);
        if (name == "uid") uidColumn = static_cast<int>(i);
        if (name == "deleted") deletedColumn = static_cast<int>(i);
        if (name == "modified") modifiedColumn = static_cast<int>(i);
    }
    // uidColumn is not required, since currencies have no uid.
    assertThat(identifierColumn >= 0 && deletedColumn >= 0 && modifiedColumn >= 0, "incomplete column list");
    // numberParameters() needs identifierColumn, and buildTexts() needs the numbers it gives.
    numberParameters();
    nameProperties();
    buildTexts();
    // A parent link's identifier is a field too: its record is held weakly and may go.
    for (auto& info : columns) {
        bool link = info.column.reference == FKDReferenceKind::ParentLink;
        // The identifier and plain references get no slot among the fields; references have their
        // own referenceSlot from nameProperties().
        if (info.column.type == FKDColumnType::Identifier ||
            (info.column.type == FKDColumnType::Reference && !link))
            continue;
        if (!link && FKDNarrowValue::holds(info.column.type)) {
            // The offset is the buffer's size before it grows, so the narrow values lie one after
            // another in column order.
            info.narrowOffset = static_cast<int>(initialNarrow.size());
            initialNarrow.resize(initialNarrow.size() + FKDNarrowValue::size(info.column.type));
            FKDNarrowValue::store(info.column.type, initialNarrow.data() + info.narrowOffset,
                                  initialField(info.column.type));
            continue;
        }
        info.fieldSlot = static_cast<int>(initialFields.size());
        initialFields.push_back(link ? FKDField(int64_t{0}) : initialField(info.column.type));
    }
}

// Columns are numbered from 1 in order without the identifier, which takes the number right before
// deleted. The handheld's set is numbered the same way without the desktop-only columns.
void FKDEntityDescription::numberParameters() {
    // For categories this gives uid 1 to palm_record_id 7, identifier 8, deleted 9, modified 10
    // and parent_id 11.
    int next = 1, syncNext = 1;
    for (auto& info : columns) {
        const std::string name = info.column.name;
        if (name == "identifier") continue;
        if (name == "deleted") {
            columns[identifierColumn].parameter = next++;
            // Only the identifier's number is kept for the handheld, being the one parameter its
            // texts bind; each desktop-only column before deleted makes it one smaller.
            syncIdentifierParameter = syncNext++;
        }
        info.parameter = next++;
        if (!info.column.desktopOnly) ++syncNext;
    }
}

void FKDEntityDescription::nameProperties() {
    std::vector<std::string> attributes, references;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto& info = columns[i];
        const std::string name = info.column.name;
        bool isReference = info.column.type == FKDColumnType::Reference;
        if (isReference) {
            info.referenceSlot = referenceCount++;
            info.parentLink = info.column.reference == FKDReferenceKind::ParentLink;
            referenceColumns.push_back(static_cast<int>(i));
        }
        info.property = camelCase(isReference ? withoutIdSuffix(name) : name);
        _byProperty[info.property] = static_cast<int>(i);
        // The flag may stand anywhere in the list, as _byName is complete by now. A reference is
        // matched without its suffix, so a reference "currency_id" looks for "currency_modified".
        auto flag = _byName.find((isReference ? withoutIdSuffix(name) : name) + "_modified");
        if (flag != _byName.end() && name != "identifier") info.changeFlag = flag->second;
        if (name == "identifier" || name == "deleted" || name == "modified") continue;
        (isReference ? references : attributes).push_back(info.property);
    }
    // The keys are ordered by group, not by column: for categories identifier, uid to
    // palmRecordId, deleted, modified, then parent.
    keys.push_back("identifier");
    keys.insert(keys.end(), attributes.begin(), attributes.end());
    keys.push_back("deleted");
    keys.push_back("modified");
    keys.insert(keys.end(), references.begin(), references.end());
}

// The separator goes in only once something is written, so a skipped column leaves no stray one.
std::string FKDEntityDescription::columnList(const char* separator, bool withIdentifier,
                                             bool syncOnly) const {
    std::string result;
    for (const auto& info : columns) {
        if (!withIdentifier && std::string(info.column.name) == "identifier") continue;
        if (syncOnly && info.column.desktopOnly) continue;
        if (!result.empty()) result += separator;
        result += info.column.name;
    }
    return result;
}

std::string FKDEntityDescription::parameterList(bool withIdentifier) const {
    std::string result;
    // The identifier comes first to match replaceText, which names it first. For currencies this
    // yields "?4, ?1, ?2, ?3, ?5, ?6".
    if (withIdentifier) result = fmt::format("?{}", columns[identifierColumn].parameter);
    for (const auto& info : columns) {
        if (std::string(info.column.name) == "identifier") continue;
        if (!result.empty()) result += ", ";
        result += fmt::format("?{}", info.parameter);
    }
    return result;
}

// Text finders compare with "= COLLATE NOCASE": blind to ASCII case as LIKE is, with nothing in the
// bound value that could act as a pattern, and prepared once, where SQLite prepares a LIKE statement
// again whenever its bound value changes.
void FKDEntityDescription::buildTexts() {
    int id = columns[identifierColumn].parameter;
    // Selects in column order, so result column i belongs to columns[i].
    selectText = fmt::format("SELECT {} FROM {}", columnList(",", true, false), table);
    findText = fmt::format("{} WHERE identifier = ?{} ORDER BY identifier LIMIT 1", selectText, id);
    allText = selectText + " WHERE deleted = 0 ORDER BY identifier";
    // Here ?1 and ?2 are the bounds of the range, not column parameters.
    rangeText = selectText + " WHERE deleted = 0 AND identifier BETWEEN ?1 AND ?2 ORDER BY identifier";
    allWithDeletedText = selectText + "  ORDER BY identifier";
    countText = "SELECT count(*) FROM " + table;
    lastIdentifierText = "SELECT max(identifier) FROM " + table;
    // Without the identifier, SQLite assigns one; replaceText gives it, so an existing row of that
    // identifier is replaced.
    insertText = fmt::format("INSERT INTO {} ({}) VALUES ({})", table, columnList(", ", false, false),
                             parameterList(false));
    replaceText = fmt::format("REPLACE INTO {} (identifier, {}) VALUES ({})", table,
                              columnList(", ", false, false), parameterList(true));
    deletedFlagText = fmt::format("UPDATE {} SET deleted = ?{} WHERE identifier = ?{}", table,
                                  columns[deletedColumn].parameter, id);
    removeText = fmt::format("DELETE FROM {} WHERE identifier = ?{}", table, id);
    purgeDeletedText = fmt::format("DELETE FROM {} WHERE deleted=1", table);
    clearModifiedText = fmt::format("UPDATE {} SET modified = 0 WHERE modified = 1", table);
    syncFindText = fmt::format("SELECT {} FROM {} WHERE identifier = ?{} ORDER BY identifier LIMIT 1",
                               columnList(",", true, true), table, syncIdentifierParameter);
    syncAllWithDeletedText =
        fmt::format("SELECT {} FROM {}  ORDER BY identifier", columnList(",", true, true), table);
    for (auto& info : columns) {
        if (!info.column.finder) continue;
        const char* collation = info.column.type == FKDColumnType::Text ? " COLLATE NOCASE" : "";
        std::string where = fmt::format(" WHERE {} = ?{}{}", info.column.name, info.parameter, collation);
        // For a currency's symbol findBy ends in "WHERE symbol = ?1 COLLATE NOCASE AND deleted = 0
        // ORDER BY identifier", and findFirstBy thus takes the lowest identifier.
        info.findAllWithDeletedBy = selectText + where + " ORDER BY identifier";
        info.findBy = selectText + where + " AND deleted = 0 ORDER BY identifier";
        info.findFirstBy = info.findBy + " LIMIT 1";
    }
}

// Returns -1 for an unknown name; 0 is a valid index, so test the sign.
int FKDEntityDescription::columnNamed(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? -1 : it->second;
}

// Takes the property name, not the column's: for categories "parent" finds parent_id, while
// "parentId" gives -1.
int FKDEntityDescription::columnForProperty(const std::string& property) const {
    auto it = _byProperty.find(property);
    return it == _byProperty.end() ? -1 : it->second;
}
