#pragma once

#include <string>

class PVPanelController;

// The sheet a panel controller shows on its main window.
class PVPanelView {
public:
    virtual ~PVPanelView() = default;

    // The controller told when the sheet ends; nullptr when none is set.
    virtual PVPanelController* delegate() const = 0;
    // For the assertion of a sheet without a delegate.
    virtual std::string name() const = 0;
    virtual bool isVisible() const = 0;
    // Opens the sheet, window-modal, without a nested event loop.
    virtual void beginSheet() = 0;
    // Closes the sheet with its end code (1 OK, 0 cancel, 2 switched to another sheet).
    virtual void endSheet(int code) = 0;
};
