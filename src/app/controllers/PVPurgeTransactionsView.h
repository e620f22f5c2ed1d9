#pragma once

#include <functional>
#include <string>

class Date;
class PVPanelView;

// The purge sheet: the mode (0 cleared, 1 reconciled, 2 by date) and the day of the date mode. The
// sheet keeps both between openings.
class PVPurgeTransactionsView {
public:
    virtual ~PVPurgeTransactionsView() = default;

    virtual PVPanelView& panelView() = 0;
    virtual int purgeMode() const = 0;
    // An instant of the chosen local day.
    virtual Date purgeDate() const = 0;
    // An alert over the sheet with `message`, the default button "Cancel" and the button `action`.
    virtual void confirm(const std::string& message, const std::string& action,
                         std::function<void()> onConfirm) = 0;
    // An alert with the single button "OK" over the sheet, which stays up.
    virtual void alert(const std::string& message) = 0;
};
