#pragma once

#include "DriverArguments.h"
#include "FKiPhoneSyncController.h"
#include "HeadlessSyncView.h"
#include "RunLoopMainThread.h"

// The sync front end as the driver runs it: a run-loop main thread, installed while the front end
// lives, and a view that answers for the user with the command line's mode and new-device choice.
class DriverSyncFrontEnd {
public:
    struct Choices {
        int mode;
        bool allowNewDevice;
    };
    // Reads --mode and --allow-new-device; call `checked` once the arguments are finished.
    static Choices choices(DriverArguments& args);
    // UsageError for a mode outside 0 to 2.
    static Choices checked(Choices choices);

    explicit DriverSyncFrontEnd(Choices choices);
    DriverSyncFrontEnd(const DriverSyncFrontEnd&) = delete;
    DriverSyncFrontEnd& operator=(const DriverSyncFrontEnd&) = delete;

    RunLoopMainThread& mainThread() { return _mainThread; }
    FKiPhoneSyncController& controller() { return _controller; }

private:
    struct Installation {
        explicit Installation(MainThread& mainThread) { MainThread::install(&mainThread); }
        ~Installation() { MainThread::install(nullptr); }
    };

    RunLoopMainThread _mainThread;
    Installation _installation{_mainThread};
    HeadlessSyncView _view;
    FKiPhoneSyncController _controller;
};
