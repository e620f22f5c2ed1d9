#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class FKDRecord;
struct FKDEntityDescription;

// Per table, the desktop identifier of each handheld row that the merge matched or inserted. A
// handheld row's references name handheld rows; they are turned into the desktop rows before the row
// is written, since the two files number new rows independently.
class SyncIdentifierMap {
public:
    // A reference that could not be translated yet: its row lies later in its own table.
    struct Unresolved {
        int column;
        int64_t handheldIdentifier;
    };

    void set(const FKDEntityDescription& entity, int64_t handheldIdentifier, int64_t desktopIdentifier);
    std::optional<int64_t> lookup(const FKDEntityDescription& entity, int64_t handheldIdentifier) const;
    // Points every reference of `record` at the desktop row; a row the map does not know becomes no
    // reference. Answers the references into the record's own table that were not known.
    std::vector<Unresolved> translateReferences(FKDRecord& record) const;

private:
    std::unordered_map<const FKDEntityDescription*, std::unordered_map<int64_t, int64_t>> _tables;
};
