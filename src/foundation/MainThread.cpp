/*
 * Keeps the process's executor in an atomic pointer, so one thread can look it up while another
 * installs it.
 */
#include "MainThread.h"

#include "InternalInconsistencyException.h"

#include <atomic>

namespace {
std::atomic<MainThread*> gExecutor{nullptr};
}

MainThread& MainThread::instance() {
    MainThread* executor = gExecutor.load();
    assertThat(executor != nullptr, "main thread not set");
    return *executor;
}

void MainThread::install(MainThread* executor) {
    gExecutor = executor;
}
