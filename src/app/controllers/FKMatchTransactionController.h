#pragma once

#include "FKDownloadMatcher.h"
#include "FKMatchTransactionView.h"
#include "PVPanelController.h"

// Matches a download by hand with one of its account's hand-entered transactions, or with none. The
// pairing goes both ways and frees the transaction the download was matched with before.
class FKMatchTransactionController : public PVPanelController {
public:
    using TransactionPointer = FKDownloadMatcher::TransactionPointer;

    explicit FKMatchTransactionController(FKMatchTransactionView& view);

    void setTransaction(const TransactionPointer& download);
    // The table's selection changed: Match needs a row.
    void selectionChanged();
    // The selected candidate; nothing without a selection.
    void match();
    void noMatch();

    const FKDownloadMatcher::TransactionList& potentialMatches() const { return _potentialMatches; }
    TransactionPointer selectedTransaction() const;

private:
    void updateControls();
    void setMatchAndClose(const TransactionPointer& match);

    FKMatchTransactionView& _view;
    TransactionPointer _transaction;
    FKDownloadMatcher::TransactionList _potentialMatches;
};
