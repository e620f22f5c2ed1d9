/*
 * Merges rows that own a template transaction, writing the template and its splits before the
 * owner. That order matters: the owner's column holds a handheld identifier, and its own write can
 * translate it only once writeTemplate has mapped the template. The base class still does the
 * matching and the deleting; this class changes what counts as a handheld change and what is
 * written along with the row.
 */
#include "SyncTemplateOwnerMerge.h"

#include "FKDTransaction.h"
#include "SyncMergeContext.h"

SyncTemplateOwnerMerge::SyncTemplateOwnerMerge(const FKDEntityDescription& entity, int keyColumn,
                                               int templateColumn, SyncMergeContext& context)
    : SyncTableMerge(entity, keyColumn, context), _templateColumn(templateColumn) {}

// Follows the column as a handheld reference, so it must be called before the owner's own write
// has translated that column.
std::shared_ptr<FKDRecord> SyncTemplateOwnerMerge::templateOf(const FKDRecord& owner) const {
    return owner.referenceAt(_templateColumn);
}

bool SyncTemplateOwnerMerge::handheldWins(const FKDRecord& handheld, const FKDRecord& desktop) const {
    auto transaction = templateOf(handheld);
    // An unmodified payee with a modified template wins too; otherwise the template's change would
    // be lost.
    return (handheld.modified() || (transaction && transaction->modified())) && !desktop.deleted();
}

void SyncTemplateOwnerMerge::insertNew(FKDRecord& handheld) {
    if (auto transaction = templateOf(handheld)) writeTemplate(handheld, *transaction, 0);
    SyncTableMerge::insertNew(handheld);
}

void SyncTemplateOwnerMerge::writeOver(FKDRecord& handheld, FKDRecord& desktop) {
    if (auto transaction = templateOf(handheld)) {
        int64_t desktopTemplate = desktop.valueAt(_templateColumn).intValue();
        // The old splits go first, so that the template ends with the handheld's splits only.
        _context.splits.removeDesktop(desktopTemplate);
        writeTemplate(handheld, *transaction, desktopTemplate);
    }
    SyncTableMerge::writeOver(handheld, desktop);
}

// The owner's reference keeps the handheld identifier, which the owner's own write translates.
void SyncTemplateOwnerMerge::writeTemplate(FKDRecord& owner, FKDRecord& transaction,
                                           int64_t desktopTemplate) {
    // Taken before write, which changes the record's identifier. For handheld template 12 over
    // desktop template 40, write returns 40, 12 is mapped to 40, the splits of 12 go under 40, and
    // the owner names 12 until its own write turns that into 40.
    int64_t handheldIdentifier = transaction.identifier();
    int64_t written = write(transaction, desktopTemplate);
    _context.identifiers.set(FKDTransaction::entityDescription(), handheldIdentifier, written);
    _context.splits.copy(handheldIdentifier, written, _context.identifiers);
    owner.setReferenceIdentifier(_templateColumn, handheldIdentifier);
}
