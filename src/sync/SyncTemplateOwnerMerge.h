#pragma once

#include "SyncTableMerge.h"

// Payees and scheduled transactions, each of which may hold a template transaction (the memorised
// transaction of a payee, kind 2; the template of a scheduled transaction, kind 1) with its splits.
// The handheld's version wins also when only its template is modified; the template is then written
// over the desktop's template, whose splits make way for the handheld's.
class SyncTemplateOwnerMerge : public SyncTableMerge {
public:
    SyncTemplateOwnerMerge(const FKDEntityDescription& entity, int keyColumn, int templateColumn,
                           SyncMergeContext& context);

protected:
    bool handheldWins(const FKDRecord& handheld, const FKDRecord& desktop) const override;
    void insertNew(FKDRecord& handheld) override;
    void writeOver(FKDRecord& handheld, FKDRecord& desktop) override;

private:
    std::shared_ptr<FKDRecord> templateOf(const FKDRecord& owner) const;
    // Writes the template new (0) or over that desktop template, with its splits, and maps it.
    void writeTemplate(FKDRecord& owner, FKDRecord& transaction, int64_t desktopTemplate);

    int _templateColumn;
};
