/*
 * Each job takes one path: startWorking clears the last outcome and launches internalDoWork, which
 * turns what doWork throws into _error and posts handleDoneMessage to the main thread.
 * cancelWorking leaves that path intact and lets it finish, whereas stopWorking cuts it off and
 * waits for the thread itself.
 */
#include "FKPanelWorkerController.h"

#include "FKDownloadCancel.h"
#include "FKWorkerPanelView.h"
#include "Localized.h"
#include "Log.h"
#include "MainThread.h"

#include <fmt/format.h>

namespace {
constexpr const char* kUnknownFailure = "An unexpected error occured.";
} // namespace

FKPanelWorkerController::~FKPanelWorkerController() {
    stopWorking();
}

std::string FKPanelWorkerController::workerStartingMessage() const {
    return localized("Retrieving bank list...");
}

std::string FKPanelWorkerController::workerDoneMessage() const {
    return localized("Select bank");
}

bool FKPanelWorkerController::cancelled() {
    return FKDownloadCancel::downloadCanceled();
}

void FKPanelWorkerController::startWorking() {
    if (_working || cancelled()) return;
    _wasCancelled = false;
    _success = false;
    _error.reset();
    _statusText = workerStartingMessage();
    // Each job gets a new token, and its end message holds a weak reference to it, so a message
    // still queued after stopWorking finds nothing to call.
    _alive = std::make_shared<FKPanelWorkerController*>(this);
    _working = true;
    _thread = std::thread(&FKPanelWorkerController::internalDoWork, this, std::weak_ptr(_alive));
    if (_view) _view->workerStarted(_statusText);
}

void FKPanelWorkerController::internalDoWork(std::weak_ptr<FKPanelWorkerController*> alive) {
    try {
        MainThreadHandOver::Scope handOver(_handOver);
        doWork();
    } catch (const std::exception& e) {
        _error = e.what();
    } catch (...) {
        _error = localized(kUnknownFailure);
    }
    // An exception that left the thread function would terminate the process.
    try {
        MainThread::instance().post([alive] {
            if (auto controller = alive.lock()) (*controller)->handleDoneMessage();
        });
    } catch (const std::exception& e) {
        logWarning(fmt::format("The end of an online job could not be reported: {}", e.what()));
    }
}

void FKPanelWorkerController::handleDoneMessage() {
    // Once joined, the worker's writes to _error and _success can be read here, and startWorking
    // may assign _thread again; assigning over a joinable thread would terminate the process.
    if (_thread.joinable()) _thread.join();
    _statusText = workerDoneMessage();
    _working = false;
    doneWorking();
    // The flag stays raised through doneWorking, so that it starts no job.
    if (_wasCancelled) FKDownloadCancel::resetCancelDownload();
    if (_view) _view->workerDone(_statusText);
    if (_wasCancelled) cancelDone();
}

void FKPanelWorkerController::cancelWorking() {
    if (!_working) return cancelDone();
    _wasCancelled = true;
    FKDownloadCancel::cancelDownload();
}

void FKPanelWorkerController::stopWorking() {
    if (!_thread.joinable()) return;
    _alive.reset();
    _wasCancelled = true;
    bool raised = !cancelled();
    FKDownloadCancel::cancelDownload();
    // This must come before the join: a job waiting for the main thread would otherwise wait for a
    // thread that is itself waiting here.
    _handOver.stop();
    _thread.join();
    _working = false;
    if (raised) FKDownloadCancel::resetCancelDownload();
}
