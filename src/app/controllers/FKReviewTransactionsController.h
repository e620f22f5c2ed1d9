#pragma once

#include "FKDownloadMatcher.h"
#include "FKMoneyFormatter.h"
#include "FKReviewTransactionsView.h"
#include "PVPanelController.h"

#include <memory>
#include <optional>

class FKDAccount;
class FKMatchTransactionController;
class FKTransactionEditorOpener;

// The review of an account's downloads awaiting review, one at a time: each is accepted as new or
// into its match, all at once, edited, or matched again by hand. A download whose match no longer
// exists is shown, and accepted, as unmatched.
class FKReviewTransactionsController : public PVPanelController {
public:
    using TransactionPointer = FKDownloadMatcher::TransactionPointer;
    using TransactionList = FKDownloadMatcher::TransactionList;

    explicit FKReviewTransactionsController(FKReviewTransactionsView& view);

    // Neither is owned; without them Change Match and Edit do nothing.
    void setMatchController(FKMatchTransactionController* match) { _match = match; }
    void setTransactionEditorOpener(FKTransactionEditorOpener* opener) { _opener = opener; }

    // The account's downloads from the first one on, then the sheet. Nothing without an account.
    void reviewAccount(const std::shared_ptr<FKDAccount>& account);
    void setAccount(const std::shared_ptr<FKDAccount>& account);
    // The downloads under review, from the first.
    void reset(TransactionList downloads);
    // Leaves out those no longer awaiting review (accepted or deleted elsewhere), keeping the place.
    void refresh();

    void next();
    void previous();
    void acceptCurrent();
    // Every download of the account; the sheet ends as OK.
    void acceptAll();
    // The match sheet, or the editor, replaces this sheet until it ends.
    void changeMatch();
    void edit();
    void aboutToSwitch() override { refresh(); }

    TransactionPointer selectedTransaction() const;
    const std::shared_ptr<FKDAccount>& account() const { return _account; }
    const FKReviewTransactionsView::Controls& controls() const { return _controls; }

private:
    // The transaction the download is matched with; none when it has no match or it is gone.
    static TransactionPointer matchOf(const FKDTransaction& download);
    void updateControls();

    FKReviewTransactionsView& _view;
    FKMatchTransactionController* _match = nullptr;
    FKTransactionEditorOpener* _opener = nullptr;
    std::shared_ptr<FKDAccount> _account;
    std::optional<FKMoneyFormatter> _formatter;
    TransactionList _downloads;
    size_t _index = 0;
    FKReviewTransactionsView::Controls _controls;
};
