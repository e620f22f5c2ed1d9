#pragma once

#include "OnMainThread.h"

class FKWorkerPanelView;

#include <memory>
#include <optional>
#include <string>
#include <thread>

// The job runner of the online-banking panels: runs one job (doWork) at a time on a worker thread of
// its own and brings its end back to the main thread, where doneWorking follows. The job never touches
// a record: it works on plain copies that the main thread gives it and hands database work back with
// runOnMainThread, whose waits end when the controller stops. Cancel raises the process-wide download
// cancel flag, which stops the running OFX exchange at its next progress call; no job starts while it
// is raised. Nothing here turns the main thread's event loop.
class FKPanelWorkerController {
public:
    FKPanelWorkerController() = default;
    // Stops a running job first. A subclass whose job uses its own members calls stopWorking() in
    // its destructor, before those members go.
    virtual ~FKPanelWorkerController();
    FKPanelWorkerController(const FKPanelWorkerController&) = delete;
    FKPanelWorkerController& operator=(const FKPanelWorkerController&) = delete;

    // Starts a job unless one runs or a cancel is under way. Main thread.
    void startWorking();
    // The panel's Cancel. While idle it ends at once (cancelDone); while a job runs it raises the
    // cancel flag and returns: the cancel ends when the job's end has been handled (doneWorking, then
    // the flag is lowered, then cancelDone).
    void cancelWorking();
    // Stops a running job for good: its waits for the main thread end, its end message is dropped,
    // and its thread is joined. No job runs after it.
    void stopWorking();

    // The panel that follows the jobs; nullptr for none. Not owned.
    void setView(FKWorkerPanelView* view) { _view = view; }

    bool working() const { return _working; }
    bool wasCancelled() const { return _wasCancelled; }
    bool success() const { return _success; }
    // The description of the exception that ended the last job.
    const std::optional<std::string>& error() const { return _error; }
    const std::string& statusText() const { return _statusText; }

protected:
    // The job, on the worker thread; it sets success. Steps check cancelled() before they start.
    virtual void doWork() {}
    // The follow-up on the main thread; it also runs after a cancelled or failed job.
    virtual void doneWorking() {}
    // The end of the panel's Cancel, on the main thread: the panel ends as a cancelled panel here.
    virtual void cancelDone() {}
    virtual std::string workerStartingMessage() const;
    virtual std::string workerDoneMessage() const;

    void setSuccess(bool success) { _success = success; }
    static bool cancelled();

private:
    void internalDoWork(std::weak_ptr<FKPanelWorkerController*> alive);
    void handleDoneMessage();

    std::thread _thread;
    MainThreadHandOver _handOver;
    // The worker's end message reaches the controller only while this lives.
    std::shared_ptr<FKPanelWorkerController*> _alive;
    std::optional<std::string> _error;
    std::string _statusText;
    FKWorkerPanelView* _view = nullptr;
    bool _working = false;
    bool _success = false;
    bool _wasCancelled = false;
};
