#pragma once

#include <cstddef>
#include <optional>
#include <string>

class PVPanelView;

// The upcoming-transactions sheet, as its controller sees it.
class FKUpcomingTransactionsView {
public:
    virtual ~FKUpcomingTransactionsView() = default;
    virtual PVPanelView& panelView() = 0;
    // The duration pop-up's selected item, -1 for none.
    virtual int durationIndex() const = 0;
    virtual void selectDuration(int index) = 0;
    virtual void reloadRows() = 0;
    virtual std::optional<size_t> selectedRow() const = 0;
    virtual void selectRow(size_t row) = 0;
    virtual void deselectAll() = 0;
    virtual void enableButtons(bool recordAll, bool selectionButtons) = 0;
    // An alert with the single button "OK" on the sheet.
    virtual void alert(const std::string& message) = 0;
};
