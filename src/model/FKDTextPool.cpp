/*
 * Shares long texts between the fields of a column; texts that fit inside a field skip the pool,
 * and the column table grows on demand.
 */
#include "FKDTextPool.h"

FKDField FKDTextPool::field(int column, std::string_view text) {
    if (text.size() <= FKDField::kInlineCapacity) return FKDField::fromText(text);
    if (static_cast<size_t>(column) >= _columns.size()) _columns.resize(column + 1);
    auto& texts = _columns[column];
    if (auto known = texts.find(text); known != texts.end()) return known->second;
    FKDField field = FKDField::fromText(text);
    if (texts.size() < kTextsPerColumn) texts.emplace(*field.text(), field);
    return field;
}
