/*
 * Remembers which desktop row each handheld row became and rewrites a record's references
 * accordingly. Tables are told apart by the address of their entity description, so set() and
 * lookup() must be given the same object, not an equal copy.
 */
#include "SyncIdentifierMap.h"

#include "FKDRecord.h"

void SyncIdentifierMap::set(const FKDEntityDescription& entity, int64_t handheldIdentifier,
                            int64_t desktopIdentifier) {
    // A second call for the same handheld row replaces the first.
    _tables[&entity][handheldIdentifier] = desktopIdentifier;
}

std::optional<int64_t> SyncIdentifierMap::lookup(const FKDEntityDescription& entity,
                                                 int64_t handheldIdentifier) const {
    auto table = _tables.find(&entity);
    if (table == _tables.end()) return std::nullopt;
    auto row = table->second.find(handheldIdentifier);
    if (row == table->second.end()) return std::nullopt;
    return row->second;
}

std::vector<SyncIdentifierMap::Unresolved> SyncIdentifierMap::translateReferences(FKDRecord& record) const {
    std::vector<Unresolved> unresolved;
    const auto& entity = record.description();
    for (size_t i = 0; i < entity.columns.size(); ++i) {
        const auto& info = entity.columns[i];
        if (info.column.type != FKDColumnType::Reference) continue;
        int column = static_cast<int>(i);
        int64_t handheld = record.valueAt(column).intValue();
        // 0 means no reference, so there is nothing to translate.
        if (handheld == 0) continue;
        const auto& referenced = info.column.referenced();
        auto desktop = lookup(referenced, handheld);
        // With 7 mapped to 31, a reference to 7 becomes 31. An unmapped 9 becomes 0, and is
        // reported with its column only if it points into the record's own table.
        if (!desktop && &referenced == &entity) unresolved.push_back({column, handheld});
        record.setReferenceIdentifier(column, desktop.value_or(0));
    }
    return unresolved;
}
