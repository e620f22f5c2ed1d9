/*
 * Accepts the front result's downloads on OK, or cancels the sheet and passes that result's
 * account to the review.
 */
#include "FKSingleAccountOnlineSummary.h"

#include "FKDownloadMatcher.h"
#include "FKReviewTransactionsController.h"

void FKSingleAccountOnlineSummary::review() {
    if (downloadResults().empty()) return;
    // Read before cancelPanel() ends the sheet.
    auto account = downloadResults().front().account();
    cancelPanel();
    reviewController().reviewAccount(account);
}

void FKSingleAccountOnlineSummary::aboutToEnd(bool ok) {
    if (!ok || downloadResults().empty()) return;
    for (const auto& download : downloadResults().front().transactions())
        FKDownloadMatcher::finishAccept(download);
}
