#pragma once

#include "FKDSyncReadScope.h"
#include "SyncIdentifierMap.h"
#include "SyncSplits.h"

#include <memory>

class ZuSqlite;

// What the table merges of one merge share: the handheld connection, the identifier translation, the
// splits of both files, and one read of each handheld row that others refer to.
struct SyncMergeContext {
    explicit SyncMergeContext(std::shared_ptr<ZuSqlite> handheldConnection)
        : handheld(std::move(handheldConnection)), splits(handheld) {}

    FKDSyncReadScope reads; // first, so that every read below shares it
    std::shared_ptr<ZuSqlite> handheld;
    SyncIdentifierMap identifiers;
    SyncSplits splits;
};
