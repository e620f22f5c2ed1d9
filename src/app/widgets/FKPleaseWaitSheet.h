#pragma once

#include "PVSheet.h"

// The "please wait" sheet of long work on the main thread. The event loop does not run meanwhile, so
// the sheet is shown and painted at once rather than opened.
class FKPleaseWaitSheet : public PVSheet {
    Q_OBJECT
public:
    FKPleaseWaitSheet(QWidget* mainWindow, PVPanelController* delegate);

    void beginSheet() override;
};
