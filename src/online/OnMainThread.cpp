/*
 * Picks one of three ways to run a task on the main thread; a caller already there runs it
 * directly.
 */
#include "OnMainThread.h"

#include "MainThread.h"

void runOnMainThread(const std::function<void()>& task) {
    MainThread& mainThread = MainThread::instance();
    if (mainThread.isMainThread())
        task();
    else if (MainThreadHandOver* handOver = MainThreadHandOver::current())
        handOver->performAndWait(task);
    else
        mainThread.performAndWait(task);
}
