/*
 * Merges one table row by row and leaves hooks for tables whose rows bring others with them. run
 * reads the handheld rows, mergeRow finds the desktop rows of each key, and mergeMatch settles
 * each pair through handheldWins, writeOver and removeDesktop. Every write of a handheld row goes
 * through write, which translates references by the shared identifier map and queues those it
 * cannot translate yet. The queue is worked off after the last row, when the whole table has been
 * mapped.
 */
#include "SyncTableMerge.h"

#include "SyncMergeContext.h"

SyncTableMerge::SyncTableMerge(const FKDEntityDescription& entity, int keyColumn, SyncMergeContext& context)
    : _entity(entity), _context(context), _index(entity, keyColumn) {}

void SyncTableMerge::run() {
    // The rows live until the pending references are resolved.
    auto rows = FKDRecord::select(_entity, _entity.syncAllWithDeletedText, _context.handheld, false);
    for (const auto& handheld : rows)
        mergeRow(*handheld);
    resolvePending();
    // Covers desktop rows that no handheld row matched; their flags have not been touched so far.
    ZuBase::requireDefaultDatabase()->execute(_entity.clearModifiedText);
}

void SyncTableMerge::mergeRow(FKDRecord& handheld) {
    const std::vector<int64_t> matches = _index.matches(handheld);
    if (matches.empty()) {
        // A deleted row without a desktop counterpart has nothing to delete. Neither it nor a
        // refused row is mapped here.
        if (handheld.deleted() || !acceptsNew(handheld)) return;
        // Kept because insertNew gives the record its desktop identifier, while other handheld
        // rows still refer to it by the old one.
        int64_t handheldIdentifier = handheld.identifier();
        insertNew(handheld);
        _index.add(handheld, handheld.identifier());
        _context.identifiers.set(_entity, handheldIdentifier, handheld.identifier());
        return;
    }
    int64_t handheldIdentifier = handheld.identifier();
    bool first = true, written = false;
    // Several desktop rows can share a key. With matches 4 and 9, both live, a modified handheld
    // row 7 is mapped to 4 and written over 4; 9 keeps its own content.
    for (int64_t identifier : matches) {
        auto desktop = FKDRecord::find(_entity, identifier);
        if (!desktop) continue; // removed by an earlier handheld row
        if (first && !handheld.deleted()) _context.identifiers.set(_entity, handheldIdentifier, identifier);
        first = false;
        written = mergeMatch(handheld, *desktop, written);
    }
}

bool SyncTableMerge::mergeMatch(FKDRecord& handheld, FKDRecord& desktop, bool written) {
    if (handheld.deleted()) {
        removeDesktop(desktop);
        return written;
    }
    // `written` is tested first: after a write the record carries a desktop identifier and
    // translated references, so the hooks must not read it as a handheld row again.
    if (!written && handheldWins(handheld, desktop)) {
        writeOver(handheld, desktop);
        return true;
    }
    if (desktop.modified() && !desktop.deleted()) {
        desktop.setAsModified();
        // Comes after setAsModified so that the row is saved with its flag down.
        desktop.setModified(false);
        desktop.save();
    }
    return written;
}

bool SyncTableMerge::handheldWins(const FKDRecord& handheld, const FKDRecord& desktop) const {
    // When both sides changed a row, the handheld's version wins; the desktop's stands only if the
    // handheld row is unmodified.
    return handheld.modified() && !desktop.deleted();
}

void SyncTableMerge::insertNew(FKDRecord& handheld) {
    write(handheld, 0);
}

// The desktop's columns that the handheld's table lacks keep their values.
void SyncTableMerge::writeOver(FKDRecord& handheld, FKDRecord& desktop) {
    for (size_t i = 0; i < _entity.columns.size(); ++i)
        if (_entity.columns[i].column.desktopOnly)
            handheld.setValueAt(static_cast<int>(i), desktop.valueAt(static_cast<int>(i)));
    write(handheld, desktop.identifier());
}

void SyncTableMerge::removeDesktop(FKDRecord& desktop) {
    desktop.setDeleted(true);
    desktop.remove();
}

int64_t SyncTableMerge::write(FKDRecord& handheld, int64_t desktopIdentifier) {
    auto unresolved = _context.identifiers.translateReferences(handheld);
    handheld.setAsModified();
    handheld.setModified(false);
    if (desktopIdentifier == 0) {
        handheld.saveNew();
    } else {
        handheld.setIdentifier(desktopIdentifier);
        handheld.save();
    }
    // Only a bare pointer is queued, so the record must stay alive until resolvePending has run.
    if (!unresolved.empty()) _pending.push_back({&handheld, std::move(unresolved)});
    return handheld.identifier();
}

// A row that referred to a later row of its own table (a category whose parent came after it).
void SyncTableMerge::resolvePending() {
    // If category 5 names parent 8 and 8 comes later and is inserted as 31, the lookup now gives
    // 31 and the category is saved a second time. A parent that was never mapped becomes 0.
    for (auto& [record, references] : _pending) {
        for (const auto& reference : references)
            record->setReferenceIdentifier(
                reference.column,
                _context.identifiers.lookup(_entity, reference.handheldIdentifier).value_or(0));
        record->setModified(false);
        record->save();
    }
}
