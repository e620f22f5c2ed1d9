/*
 * Holds the splits of both files grouped by transaction and moves them when a transaction is
 * written or removed. Both groups are loaded once by the constructor; copy and removeDesktop then
 * take a group out of its map as they use it, so a repeated call for the same transaction does
 * nothing. Splits inserted by copy are not added to the desktop map, so removeDesktop cannot
 * delete them.
 */
#include "SyncSplits.h"

#include "FKDSplit.h"
#include "SyncIdentifierMap.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

SyncSplits::SyncSplits(const std::shared_ptr<ZuSqlite>& handheld) {
    const auto& entity = FKDSplit::entityDescription();
    for (auto& split : FKDRecord::select(entity, entity.allText, handheld, false))
        _handheld[split->valueAt(FKDSplit::kTransaction).intValue()].push_back(split);
    auto rows = ZuBase::requireDefaultDatabase()->createStatement(
        "SELECT identifier, transaction_id FROM splits ORDER BY identifier");
    while (rows->step())
        _desktop[rows->int64Value(1)].push_back(rows->int64Value(0));
}

void SyncSplits::copy(int64_t handheldTransaction, int64_t desktopTransaction, const SyncIdentifierMap& map) {
    auto group = _handheld.extract(handheldTransaction);
    if (group.empty()) return;
    for (auto& split : group.mapped()) {
        int index = static_cast<int>(split->valueAt(FKDSplit::kSplitIndex).intValue());
        // Index 9 is the last one kept; 10 is skipped.
        if (index < 0 || index >= kSplitCount) continue;
        // The translation must come before the transaction is set: afterwards it would take the
        // desktop transaction's identifier for a handheld one.
        map.translateReferences(*split);
        split->setReferenceIdentifier(FKDSplit::kTransaction, desktopTransaction);
        split->setModified(false);
        split->saveNew();
    }
}

void SyncSplits::removeDesktop(int64_t desktopTransaction) {
    auto group = _desktop.extract(desktopTransaction);
    if (group.empty()) return;
    for (int64_t identifier : group.mapped())
        if (auto split = FKDSplit::find(identifier)) split->remove();
}
