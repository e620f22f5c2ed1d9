/*
 * Takes the selected row as an index into downloadResults() to find the account to review, and on
 * OK accepts the downloads of the accounts in all results. The table's rows must therefore keep
 * the order of the results.
 */
#include "FKMultipleAccountOnlineSummary.h"

#include "FKDownloadMatcher.h"
#include "FKReviewTransactionsController.h"

std::shared_ptr<FKDAccount> FKMultipleAccountOnlineSummary::selectedAccount() const {
    int row = view().selectedRow();
    if (row < 0 || static_cast<size_t>(row) >= downloadResults().size()) return nullptr;
    return downloadResults()[static_cast<size_t>(row)].account();
}

void FKMultipleAccountOnlineSummary::review() {
    auto account = selectedAccount();
    if (!account) return;
    FKReviewTransactionsController& review = reviewController();
    // The review gets its account and downloads before it takes the summary's place.
    review.setAccount(account);
    review.reset(FKDownloadMatcher::downloadedTransactions(*account));
    review.switchFrom(*this);
}

void FKMultipleAccountOnlineSummary::aboutToEnd(bool ok) {
    if (!ok) return;
    for (const auto& results : downloadResults())
        FKDownloadMatcher::acceptAll(*results.account());
}
