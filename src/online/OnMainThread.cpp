#include "OnMainThread.h"

#include "MainThread.h"

void runOnMainThread(const std::function<void()>& task) {
    MainThread& mainThread = MainThread::instance();
    if (mainThread.isMainThread())
        task();
    else
        mainThread.performAndWait(task);
}
