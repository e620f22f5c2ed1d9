#pragma once

#include <string>
#include <vector>

class PVPanelView;

// A download summary's sheet: one row of counts per account (the single summary shows its one row as
// fields), and the note on rows left out.
class FKOnlineSummaryView {
public:
    struct Row {
        std::string account;
        int downloaded = 0;
        int newCount = 0;
        int matched = 0;
        bool operator==(const Row&) const = default;
    };

    virtual ~FKOnlineSummaryView() = default;

    virtual PVPanelView& panelView() = 0;
    virtual void showRows(const std::vector<Row>& rows) = 0;
    // "" for none.
    virtual void showSkippedNote(const std::string& note) = 0;
    // -1 without a selection (the single summary has always row 0).
    virtual int selectedRow() const = 0;
};
