/*
 * Adds the handling of splits to the table merge and keeps templates out of it. Splits are
 * replaced as a set whenever the handheld's transaction is written; when the desktop's version
 * stands, its splits stay and the handheld's are not copied. The handheld identifier is saved
 * before each write, because the write replaces it and the splits are still grouped under the old
 * one.
 */
#include "SyncTransactionMerge.h"

#include "FKDTransaction.h"
#include "SyncMergeContext.h"

SyncTransactionMerge::SyncTransactionMerge(SyncMergeContext& context)
    : SyncTableMerge(FKDTransaction::entityDescription(), FKDTransaction::kUid, context) {}

bool SyncTransactionMerge::isRegisterTransaction(const FKDRecord& transaction) {
    return transaction.valueAt(FKDTransaction::kKind).intValue() == 0;
}

bool SyncTransactionMerge::acceptsNew(const FKDRecord& handheld) const {
    // A refused template stays unmapped until the merge of its owner writes it.
    return isRegisterTransaction(handheld);
}

bool SyncTransactionMerge::handheldWins(const FKDRecord& handheld, const FKDRecord& desktop) const {
    return isRegisterTransaction(handheld) && SyncTableMerge::handheldWins(handheld, desktop);
}

void SyncTransactionMerge::insertNew(FKDRecord& handheld) {
    int64_t handheldIdentifier = handheld.identifier();
    SyncTableMerge::insertNew(handheld);
    // The splits follow the row because they need the identifier it has just been given.
    _context.splits.copy(handheldIdentifier, handheld.identifier(), _context.identifiers);
}

void SyncTransactionMerge::writeOver(FKDRecord& handheld, FKDRecord& desktop) {
    int64_t handheldIdentifier = handheld.identifier();
    _context.splits.removeDesktop(desktop.identifier());
    SyncTableMerge::writeOver(handheld, desktop);
    _context.splits.copy(handheldIdentifier, desktop.identifier(), _context.identifiers);
}

void SyncTransactionMerge::removeDesktop(FKDRecord& desktop) {
    _context.splits.removeDesktop(desktop.identifier());
    SyncTableMerge::removeDesktop(desktop);
}
