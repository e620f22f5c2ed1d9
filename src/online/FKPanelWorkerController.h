#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// The job runner of the online-banking panels: runs one job (doWork) at a time on a worker thread of
// its own and brings its end back to the main thread, where doneWorking follows. The job never touches
// a record: it works on plain copies that the main thread gives it and hands database work back with
// runOnMainThread. Cancel raises the process-wide download cancel flag, which stops the running OFX
// exchange at its next progress call; no job starts while it is raised.
class FKPanelWorkerController {
public:
    // Runs the main thread's event loop for about that many seconds (the application's, or a
    // RunLoopMainThread's), so that the job's hand-overs are served while the main thread waits.
    using RunMainLoop = std::function<void(double seconds)>;

    explicit FKPanelWorkerController(RunMainLoop runMainLoop);
    // Stops a running job first. A subclass whose job uses its own members calls stopWorking() in
    // its destructor, before those members go.
    virtual ~FKPanelWorkerController();
    FKPanelWorkerController(const FKPanelWorkerController&) = delete;
    FKPanelWorkerController& operator=(const FKPanelWorkerController&) = delete;

    // Starts a job unless one runs or a cancel is under way. Main thread.
    void startWorking();
    // The panel's Cancel while a job runs: raises the cancel flag, turns the main loop in one-second
    // slices until the job's end has been handled (doneWorking included), then lowers the flag.
    void cancelWorking();
    // Cancels a running job and waits for its thread to end, without waiting for its end message.
    void stopWorking();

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
    virtual std::string workerStartingMessage() const;
    virtual std::string workerDoneMessage() const;

    void setSuccess(bool success) { _success = success; }
    static bool cancelled();

private:
    void internalDoWork(std::weak_ptr<FKPanelWorkerController*> alive);
    void handleDoneMessage();

    RunMainLoop _runMainLoop;
    std::thread _thread;
    // The worker's end message reaches the controller only while this lives.
    std::shared_ptr<FKPanelWorkerController*> _alive;
    std::atomic<bool> _threadFinished{false};
    std::optional<std::string> _error;
    std::string _statusText;
    bool _working = false;
    bool _success = false;
    bool _wasCancelled = false;
};
