#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class FKDRecord;
class Value;
struct FKDEntityDescription;

// The desktop rows of one table by the merge's key (a UID, a currency id, a name blind to ASCII case
// as LIKE is), deleted rows included, read in one pass so that matching a handheld row scans nothing.
class SyncKeyIndex {
public:
    SyncKeyIndex(const FKDEntityDescription& entity, int keyColumn);

    // The desktop identifiers whose key equals the record's, in identifier order.
    const std::vector<int64_t>& matches(const FKDRecord& record) const;
    void add(const FKDRecord& record, int64_t identifier);

private:
    std::optional<std::string> keyOf(const Value& value) const;

    int _keyColumn;
    std::unordered_map<std::string, std::vector<int64_t>> _rows;
};
