#pragma once

#include "FKDRecord.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class SyncIdentifierMap;
class ZuSqlite;

// The splits that travel with their transaction: the handheld's non-deleted splits by handheld
// transaction, and the desktop's splits by desktop transaction, each read in one pass.
class SyncSplits {
public:
    static constexpr int kSplitCount = 10;

    explicit SyncSplits(const std::shared_ptr<ZuSqlite>& handheld);

    // Inserts the handheld transaction's splits into the desktop under `desktopTransaction`; a split
    // whose index lies outside 0 to 9 has no place in a transaction and is left out.
    void copy(int64_t handheldTransaction, int64_t desktopTransaction, const SyncIdentifierMap& map);
    // Deletes the rows of the desktop transaction's splits that were there before the merge.
    void removeDesktop(int64_t desktopTransaction);

private:
    std::unordered_map<int64_t, FKDRecord::Records> _handheld;
    std::unordered_map<int64_t, std::vector<int64_t>> _desktop;
};
