#pragma once

#include "FKDownloadResults.h"
#include "FKOnlineSummaryView.h"
#include "PVPanelController.h"

#include <vector>

class FKReviewTransactionsController;

// The base of the two download summaries: shows the counts of each account's results and leads to
// the review of the downloads.
class FKOnlineSummary : public PVPanelController {
public:
    FKOnlineSummary(FKOnlineSummaryView& view, FKReviewTransactionsController& review);

    void setDownloadResults(std::vector<FKDownloadResults> results);
    const std::vector<FKDownloadResults>& downloadResults() const { return _results; }
    virtual void review() = 0;

protected:
    FKOnlineSummaryView& view() const { return _view; }
    FKReviewTransactionsController& reviewController() const { return _review; }

private:
    FKOnlineSummaryView& _view;
    FKReviewTransactionsController& _review;
    std::vector<FKDownloadResults> _results;
};
