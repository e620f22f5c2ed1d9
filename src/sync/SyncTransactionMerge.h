#pragma once

#include "SyncTableMerge.h"

// Transactions carry their splits. Only register transactions (kind 0) come from the handheld here;
// templates reach the desktop with their payee or scheduled transaction, though a template deleted on
// the handheld still deletes its desktop row.
class SyncTransactionMerge : public SyncTableMerge {
public:
    explicit SyncTransactionMerge(SyncMergeContext& context);

protected:
    bool acceptsNew(const FKDRecord& handheld) const override;
    bool handheldWins(const FKDRecord& handheld, const FKDRecord& desktop) const override;
    void insertNew(FKDRecord& handheld) override;
    void writeOver(FKDRecord& handheld, FKDRecord& desktop) override;
    // The splits go with the row, so that none is left to a later row of the same identifier.
    void removeDesktop(FKDRecord& desktop) override;

private:
    static bool isRegisterTransaction(const FKDRecord& transaction);
};
