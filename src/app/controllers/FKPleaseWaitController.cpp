/*
 * Shows the sheet once work outlasts kDelay: _workStarted holds the deadline, not the start, and
 * only calls to working() check it.
 */
#include "FKPleaseWaitController.h"

#include "Clock.h"

void FKPleaseWaitController::startWorking() {
    _workStarted = Clock::now().addingSeconds(kDelay);
}

void FKPleaseWaitController::working() {
    if (_dialogShowing || !(Clock::now() > _workStarted)) return;
    showPanel();
    _dialogShowing = true;
}

void FKPleaseWaitController::doneWorking() {
    if (!_dialogShowing) return;
    _dialogShowing = false;
    cancelPanel();
}
