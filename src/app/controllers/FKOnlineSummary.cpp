/*
 * Keeps the results of a download run and turns them into one row per result and a single note.
 * The rows follow the order of _results, which lets a selected row index downloadResults().
 * Skipped and duplicate counts are summed over all accounts and appear only in the note.
 */
#include "FKOnlineSummary.h"

#include "FKDAccount.h"
#include "Localized.h"

#include <fmt/format.h>

FKOnlineSummary::FKOnlineSummary(FKOnlineSummaryView& view, FKReviewTransactionsController& review)
    : PVPanelController(&view.panelView()), _view(view), _review(review) {}

void FKOnlineSummary::setDownloadResults(std::vector<FKDownloadResults> results) {
    _results = std::move(results);
    std::vector<FKOnlineSummaryView::Row> rows;
    int skipped = 0, duplicates = 0;
    for (const auto& r : _results) {
        rows.push_back({r.account()->name(), r.downloaded(), r.newCount(), r.matched()});
        skipped += r.skipped();
        duplicates += r.duplicates();
    }
    _view.showRows(rows);
    std::vector<std::string> notes;
    // The localized text is known only at run time, so fmt cannot check it while compiling; a
    // translation must keep the one {} for the count.
    if (skipped)
        notes.push_back(
            fmt::format(fmt::runtime(localized("{} downloaded transactions had an amount or a date "
                                               "that cannot be read and were left out.")),
                        skipped));
    if (duplicates)
        notes.push_back(
            fmt::format(fmt::runtime(localized("{} downloaded transactions repeated the bank's id of "
                                               "an earlier one in the statement and were dropped.")),
                        duplicates));
    // Without notes the join gives "", which the view takes as none.
    _view.showSkippedNote(fmt::format("{}", fmt::join(notes, " ")));
}
