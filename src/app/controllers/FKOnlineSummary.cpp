#include "FKOnlineSummary.h"

#include "FKDAccount.h"
#include "Localized.h"

#include <fmt/format.h>

FKOnlineSummary::FKOnlineSummary(FKOnlineSummaryView& view, FKReviewTransactionsController& review)
    : PVPanelController(&view.panelView()), _view(view), _review(review) {}

void FKOnlineSummary::setDownloadResults(std::vector<FKDownloadResults> results) {
    _results = std::move(results);
    std::vector<FKOnlineSummaryView::Row> rows;
    int skipped = 0;
    for (const auto& r : _results) {
        rows.push_back({r.account()->name(), r.downloaded(), r.newCount(), r.matched()});
        skipped += r.skipped();
    }
    _view.showRows(rows);
    _view.showSkippedNote(
        skipped ? fmt::format(fmt::runtime(localized(
                                  "{} downloaded transactions had no valid date and were skipped.")),
                              skipped)
                : "");
}
