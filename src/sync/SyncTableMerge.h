#pragma once

#include "FKDRecord.h"
#include "SyncIdentifierMap.h"
#include "SyncKeyIndex.h"

#include <vector>

struct SyncMergeContext;

// The merge of one handheld table into the default (desktop) database. Every handheld row, deleted
// ones included, meets the desktop rows of its key:
// - none: a row not deleted is new and inserted under a new identifier;
// - the handheld row is deleted: each desktop row is deleted outright;
// - the handheld row is modified and the desktop row is not deleted: the handheld's version is
//   written under the desktop's identifier (once, over the first such row);
// - else a modified desktop row that is not deleted keeps its version and loses its flag.
// References are translated to desktop rows before any write. Afterwards the table's modified flags
// are cleared on the desktop.
class SyncTableMerge {
public:
    SyncTableMerge(const FKDEntityDescription& entity, int keyColumn, SyncMergeContext& context);
    virtual ~SyncTableMerge() = default;

    void run();

protected:
    // Whether a new handheld row may be inserted.
    virtual bool acceptsNew(const FKDRecord& /*handheld*/) const { return true; }
    virtual bool handheldWins(const FKDRecord& handheld, const FKDRecord& desktop) const;
    virtual void insertNew(FKDRecord& handheld);
    virtual void writeOver(FKDRecord& handheld, FKDRecord& desktop);
    virtual void removeDesktop(FKDRecord& desktop);

    // Translates the references of a handheld record and writes it: new (identifier 0) or over the row
    // of that identifier. Answers the desktop identifier.
    int64_t write(FKDRecord& handheld, int64_t desktopIdentifier);

    const FKDEntityDescription& _entity;
    SyncMergeContext& _context;

private:
    struct Pending {
        FKDRecord* record;
        std::vector<SyncIdentifierMap::Unresolved> references;
    };

    void mergeRow(FKDRecord& handheld);
    bool mergeMatch(FKDRecord& handheld, FKDRecord& desktop, bool written);
    void resolvePending();

    SyncKeyIndex _index;
    std::vector<Pending> _pending;
};
