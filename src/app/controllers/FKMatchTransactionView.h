#pragma once

#include "FKDownloadMatcher.h"

#include <string>

class PVPanelView;

// The match sheet: the download's line, the table of candidates and the Match button.
class FKMatchTransactionView {
public:
    virtual ~FKMatchTransactionView() = default;

    virtual PVPanelView& panelView() = 0;
    virtual void showTarget(const std::string& text) = 0;
    // The table shows these rows, none selected.
    virtual void showCandidates(const FKDownloadMatcher::TransactionList& candidates) = 0;
    // -1 without a selection.
    virtual int selectedRow() const = 0;
    virtual void setMatchEnabled(bool enabled) = 0;
};
