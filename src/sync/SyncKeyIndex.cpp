/*
 * Builds an in-memory map from a table's key column to row identifiers and answers lookups from
 * it. The constructor, matches and add all pass through keyOf, so stored and sought keys take the
 * same text form; a change to that form belongs there. Rows with a null key never enter the map.
 * Removals are not recorded, so a caller can be handed the identifier of a row that is already
 * gone.
 */
#include "SyncKeyIndex.h"

#include "FKDRecord.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <fmt/format.h>

namespace {
const std::vector<int64_t> kNoRows;

// Only A to Z move, so "Food" and "FOOD" both become "food", while the bytes of letters outside
// ASCII stay distinct.
std::string foldedAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

SyncKeyIndex::SyncKeyIndex(const FKDEntityDescription& entity, int keyColumn) : _keyColumn(keyColumn) {
    const auto& column = entity.columns[keyColumn].column;
    auto statement = ZuBase::requireDefaultDatabase()->createStatement(
        fmt::format("SELECT identifier, {} FROM {} ORDER BY identifier", column.name, entity.table));
    while (statement->step()) {
        Value key;
        if (column.type == FKDColumnType::Blob) {
            if (auto data = statement->dataValue(1)) key = *data;
        } else if (column.type == FKDColumnType::Text) {
            if (auto text = statement->textValue(1)) key = *text;
        } else if (auto number = statement->textValue(1)) {
            // The text read above serves only as the NULL test: a NULL leaves the key null instead
            // of being indexed as 0.
            key = static_cast<int64_t>(statement->int64Value(1));
        }
        if (auto k = keyOf(key)) _rows[*k].push_back(statement->int64Value(0));
    }
}

const std::vector<int64_t>& SyncKeyIndex::matches(const FKDRecord& record) const {
    auto key = keyOf(record.valueAt(_keyColumn));
    if (!key) return kNoRows;
    auto it = _rows.find(*key);
    return it == _rows.end() ? kNoRows : it->second;
}

// Lets a later handheld row with the same key meet the row just inserted instead of being inserted
// a second time.
void SyncKeyIndex::add(const FKDRecord& record, int64_t identifier) {
    if (auto key = keyOf(record.valueAt(_keyColumn))) _rows[*key].push_back(identifier);
}

// As SQL compares: a NULL key matches nothing.
std::optional<std::string> SyncKeyIndex::keyOf(const Value& value) const {
    if (auto data = value.data()) return std::string(data->begin(), data->end());
    if (auto text = value.string()) return foldedAscii(*text);
    if (value.isNull()) return std::nullopt;
    return std::to_string(value.intValue());
}
