#pragma once

#include "Date.h"
#include "PVPanelController.h"

// A "please wait" sheet for long work on the main thread: it comes up only when the work takes
// longer than two seconds.
class FKPleaseWaitController : public PVPanelController {
public:
    static constexpr double kDelay = 2.0;

    using PVPanelController::PVPanelController;

    // Arms the delay; a sheet already showing stays.
    void startWorking();
    // Called now and then by the work.
    void working();
    void doneWorking();

    bool dialogShowing() const { return _dialogShowing; }

private:
    Date _workStarted;
    bool _dialogShowing = false;
};
