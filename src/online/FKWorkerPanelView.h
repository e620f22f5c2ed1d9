#pragma once

#include <string>

// The panel that follows a worker controller's job: its spinning indicator, its status line and its
// OK button. Both calls come on the main thread; `workerDone` comes after the controller's own
// doneWorking, so the panel shows the job's results.
class FKWorkerPanelView {
public:
    virtual ~FKWorkerPanelView() = default;

    virtual void workerStarted(const std::string& statusText) = 0;
    virtual void workerDone(const std::string& statusText) = 0;
};
