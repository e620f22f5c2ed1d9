#pragma once

#include <functional>

// Hands work to the main thread, the one thread that touches the database and the records. The
// application installs a Qt-backed executor; tools and tests install a RunLoopMainThread.
class MainThread {
public:
    using Task = std::function<void()>;

    virtual ~MainThread() = default;

    // The installed executor; InternalInconsistencyException "main thread not set" when none is.
    static MainThread& instance();
    // Installs `executor` (not owned) as the process's main thread executor; nullptr removes it.
    static void install(MainThread* executor);

    virtual bool isMainThread() const = 0;
    // Runs `task` on the main thread and waits for it; its exception is rethrown here. Refused with
    // InternalInconsistencyException when called on the main thread itself, and when the executor
    // stops before the task has run.
    virtual void performAndWait(Task task) = 0;
    // Runs `task` on the main thread later, in order of posting.
    virtual void post(Task task) = 0;
    // Runs `task` on the main thread once `seconds` have passed.
    virtual void postAfter(double seconds, Task task) = 0;
};
